#pragma once

#include "journal/CardListTables.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSettings;

// The key scheme of a card list: the settings list that carries one graduate card (or a
// speciality template) between the journal, the card editor, template files and imports.
//
//   student fields   <editor field name>=<value>, e.g. FIOEdit=Иванов Иван Иванович
//   lists            <CountKey>=<n> and <Prefix>_<row>_<col>=<cell>, rows and columns
//                    from 1; an empty cell has no entry, reals carry a decimal comma
//   mark lists       m2..m9 and ii1..ii3, each "<code>. <text>" (templates)
//
// Keys compare without regard to letter case, so "kurs_1_1" and "Kurs_1_1" are one key.
namespace CardKeys {

// How a student field's value reads.
enum class FieldForm {
    Text,      // one line
    Memo,      // may hold several lines
    Date,      // dd.mm.yyyy; "01.01.1900" for no date
    Digits,    // digits only
    Position,  // position of the chosen item from 0, -1 for none
    Flag,      // "1" or "0"
    Sex,       // "Ж", "М" or "-"
};

struct StudentField {
    const char *key;         // editor field name and card key
    const char *caption;     // label before the field ("" when never shown)
    const char *captionAfter;// label after the field, e.g. "году" ("" for none)
    FieldForm form;
    int group;               // visibility and template use by journal kind, see groupHides()
};

// The student fields in the editor's order; card lists written by the editor follow it.
const QList<StudentField> &studentFields();
// The field named `key` (any letter case), or nullptr.
const StudentField *studentField(const QString &key);

// The caption of a programme total (`AllProgrammEdit`, `SrokGosEdit`) where the documents
// count academic hours, as those of the 2023 college diploma do (journal kind 3), without
// its colon; the field's own caption for other keys.
QString hoursCaption(const QString &key);

// A field of `group` is hidden (and disabled) in journal kind `kind`: bit 2^kind.
bool groupHides(int group, int kind);
// Bit 1: a personal field, shown but not editable in template mode.
bool groupIsPersonal(int group);

// The six lists of a card, as CardListTables describes them.
using ListId = CardListTables::ListId;

struct CardList {
    ListId id;
    const char *countKey;    // "KursCount"
    const char *prefix;      // "Kurs"
    int columns;             // data columns, from 1
    const char *table;       // child table of the journal
    QStringList headers;     // grid headers of columns 0..columns
    QList<int> widths;       // grid column widths in pixels, columns 0..columns
};

// In the editor's writing order: course works, state examinations, disciplines,
// optional disciplines, practices, notes (CardListTables::all()).
const QList<CardList> &cardLists();
const CardList &cardList(ListId id);

// "<Prefix>_<row>_<col>".
QString cellKey(const CardList &list, int row, int column);
QString cellKey(ListId id, int row, int column);

// Column of a list that holds a mark code (0 for notes, which have none).
int markColumn(ListId id);

// Mark codes: the journal mark list holds codes 2..9, the entrance-test list 1..3.
inline constexpr int firstMarkCode = 2;
inline constexpr int lastMarkCode = 9;
inline constexpr int firstEntranceCode = 1;
inline constexpr int lastEntranceCode = 3;
inline constexpr int markCount = lastMarkCode - firstMarkCode + 1;
inline constexpr int entranceCount = lastEntranceCode - firstEntranceCode + 1;

// Template mark-list keys "m<code>" and "ii<code>".
QString markKey(int code);
QString entranceKey(int code);

// "2. неудовлетворительно" ... "9. освобожден"; "1. сдал" ... "3. не предусмотрены".
const QStringList &defaultMarkList();
const QStringList &defaultEntranceList();

// The words of a mark-list entry: the text after its first ".", trimmed.
QString entryWords(const QString &entry);

// The count keys.
inline constexpr char kursCount[] = "KursCount";
inline constexpr char practCount[] = "PractCount";
inline constexpr char gosCount[] = "GosCount";
inline constexpr char discCount[] = "DiscCount";
inline constexpr char facDiscCount[] = "FacDiscCount";
inline constexpr char primCount[] = "PrimCount";

// No card list holds more rows: a count beyond it is a damaged or hostile file, not a
// diploma supplement.
inline constexpr int maxListRows = 1000;
// The first count key of `card` beyond maxListRows (or negative), as "DiscCount=2000000";
// empty when every count is sound.
QString listCountProblem(const TSettings &card);

// Reals in card lists: decimal comma, no fraction for whole values ("1,5", "2").
QString formatReal(double value);

} // namespace CardKeys
