#pragma once

#include "core/TSettings.h"
#include "exchange/ImportDuplicates.h"
#include "exchange/ImportResult.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

class DeclensionAdapter;
class ExchangeProgress;
class TExcel;
class TGradixZQuery;

// Where graduates were fetched from (as ExcelImport::fetch() takes them): with it messages
// name the cell ("ячейка B3"), without it the graduate and the row caption.
struct SheetPlaces {
    int firstRow = 0;
    QList<std::optional<int>> columns;
};

// The rules of the Excel import, apart from its window: the rows (fields of "import.ini",
// then the disciplines of the journal's template), fetching graduate columns from a
// workbook, and writing one card per graduate column.
class ExcelImport {
public:
    static constexpr char fieldListFile[] = "import.ini";

    // `fieldList`: "import.ini" section "main"; `templateCard`: the journal's template,
    // section "student".
    ExcelImport(const TSettings &fieldList, const TSettings &templateCard);
    // Reads the field list from its file.
    static TSettings readFieldList();

    // With it a graduate whose sheet gives no dative form gets the declined one, and one
    // whose sheet gives no sex the guessed one, as the CSV import does.
    void setDeclension(const DeclensionAdapter *declension) { declension_ = declension; }
    // Asked once, before anything is written, about the graduates the journal already
    // holds (ImportDuplicate::place: the sheet's row when known, else the graduate's
    // number); without it they are imported again.
    void setDuplicateRule(DuplicateRule rule) { duplicateRule_ = std::move(rule); }

    // Captions of the rows: every field-list entry but the last, then the disciplines.
    const QStringList &rowCaptions() const { return captions_; }
    int fieldRowCount() const { return fieldRows_; }
    int disciplineCount() const { return int(captions_.size()) - fieldRows_; }

    // Graduate columns read from `book`: graduate g takes spreadsheet row firstRow + g - 1;
    // row i of the list takes the cell in column `columns[i]` (no number: nothing). Goes on
    // to the last row with text in those columns, empty rows in between included (the
    // import leaves them out, listing them); a sheet with none gives one empty graduate.
    QList<QStringList> fetch(const TExcel &book, int firstRow, const QList<std::optional<int>> &columns) const;

    // The columns a header row names: row i of the list takes the first column (1 to
    // `lastColumn`) whose header text is its caption (case, spaces and punctuation
    // ignored, "ё" as "е"); none where no header names it.
    QList<std::optional<int>> columnsFromHeader(const TExcel &book, int headerRow, int lastColumn = 256) const;
    static bool isEmptyRow(const QStringList &values);

    // The prepared list of one graduate: the card the editor makes from the template
    // (as the CSV import takes it) through "sql.ini", the sheet's fields through the
    // field list over them, the template's lists with the sheet's discipline marks over
    // the template's, dates as ImportDate reads them (no date when unreadable).
    TSettings preparedList(const QStringList &values, const TSettings &fieldTypeMap) const;

    using Places = SheetPlaces;

    // Why the graduates cannot be written, for the first value that cannot: a name that
    // is no name, a date that is no real date, a character the journal cannot hold, a
    // mark that is no whole number. Empty when all can.
    QString problem(const QList<QStringList> &graduates, const Places &places = {}) const;

    // Writes one card per graduate, each whole in its own transaction, after problem()
    // found nothing (otherwise nothing is written and the result says why).
    ImportResult importGraduates(TGradixZQuery &workQuery, const QList<QStringList> &graduates,
                                 ExchangeProgress *progress = nullptr, const Places &places = {}) const;

private:
    // The sheet's values of one graduate as a card list keyed by caption, with the dative
    // form and the sex filled in when the sheet gives none.
    TSettings sheetCard(const QStringList &values) const;

    TSettings fieldList_;
    TSettings template_;
    // The reset editor filled from the template, its sex box empty: the sheet's sex (given
    // or guessed) is what the card keeps.
    TSettings editorCard_;
    const DeclensionAdapter *declension_ = nullptr;
    DuplicateRule duplicateRule_;
    QStringList captions_;
    int fieldRows_ = 0;
};
