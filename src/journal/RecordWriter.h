#pragma once

#include "core/TSettings.h"
#include "journal/JournalError.h"

#include <QVariant>

class TGradixZQuery;

// Writes graduate cards into a journal: the `students` row through a column list, and
// the rows of the six child tables from a card list. All values are bound parameters.
//
// A column list is a settings list whose names are a type letter followed by a
// `students` column ("TFIO", "Dbirth_date") and whose values are card values. The field-
// type map ("sql.ini", section "main") maps card keys to such names. Type letters:
//   T text as is; D date "dd.mm.yyyy" stored as "yyyy-mm-dd" (empty: "1900-01-01");
//   I whole number (empty: stays empty; text that is no whole number is stored as text);
//   B "НЕТ" gives 0, anything else 1; A "В" gives 0, anything else 1;
//   any other letter: the text as is.
class RecordWriter {
public:
    static constexpr char fieldTypeMapFile[] = "sql.ini";

    // How InsertChildRows treats a failing insert.
    enum class ChildErrors {
        Raise,   // the error ends the writing (creating a card, imports)
        EndList, // the error ends that list; the next list follows (saving a card)
    };

    // The rows a card list may hold (CardKeys::maxListRows, the same rule).
    static constexpr int maxListRows = 1000;

    explicit RecordWriter(TGradixZQuery &workQuery) : q_(workQuery) {}

    // The field-type map, read anew from the installation folder.
    static TSettings readFieldTypeMap();

    // The value to bind for a card value stored under `letter`.
    static QVariant convertValue(QChar letter, const QString &value);

    // Adds the card list's mapped entries to the column list: each column once, where it
    // is first met; a later non-empty value replaces an earlier one, an empty value never
    // replaces a non-empty one. `clear` empties the column list first.
    static void MapCardFields(const TSettings &card, TSettings &columns, bool clear,
                              const TSettings &fieldTypeMap);

    // Splits a prepared list (column entries and child-list entries whose names start
    // with "_"): the column entries go to `columns`; `card` gets the list with the "_"
    // removed from the names, to serve InsertChildRows.
    static void SplitPreparedList(const TSettings &prepared, TSettings &columns, TSettings &card);

    // Inserts a `students` row with the listed columns; returns the new card id.
    QString InsertStudentRow(const TSettings &columns);
    // Sets the listed columns of the row `cardId`. Like the insert, it fails (JournalError
    // naming "sql.ini") when the list names no column, so no save can drop the edits.
    void UpdateStudentRow(const QString &cardId, const TSettings &columns);

    // Inserts the card's course works, state examinations, disciplines, optional
    // disciplines, practices and notes (in that order) for `cardId`. A count that is
    // missing or no whole number skips its list; a missing cell is empty; reals take a
    // decimal comma; empty numbers are 0.
    void InsertChildRows(const TSettings &card, const QString &cardId,
                         ChildErrors errors = ChildErrors::Raise);

    // Saving a card's lists: in one transaction the six lists of `cardId` are deleted
    // and the card's lists inserted (ChildErrors::EndList). An error in starting or in
    // the deletes rolls back and returns false with the old rows kept.
    bool ReplaceChildRows(const TSettings &card, const QString &cardId);

    // Deletes a card: its child rows and then its `students` row, in one transaction.
    // An error rolls back and returns false.
    bool DeleteCard(const QString &cardId);

private:
    static JournalError noColumnsError();
    void deleteChildRows(const QString &cardId);

    TGradixZQuery &q_;
};
