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
//   T text as is; D a date (JournalDate) stored as "yyyy-mm-dd", empty as the no-date day,
//     text that is no date as it stands;
//   I whole number (empty: stays empty; text that is no whole number is stored as text);
//   B "НЕТ" gives 0, anything else 1; A "В" gives 0, anything else 1;
//   any other letter: the text as is.
class RecordWriter {
public:
    static constexpr char fieldTypeMapFile[] = "sql.ini";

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

    // Inserts the card's lists (CardListTables, in its order) for `cardId`. A count that
    // is missing or no whole number skips its list; a missing cell is empty; reals take a
    // decimal comma; empty numbers are 0. The first failing row raises JournalError, with
    // what was written before it left for the caller's transaction to roll back.
    void InsertChildRows(const TSettings &card, const QString &cardId);

    // Deletes the rows of the card's six lists (a save writes them anew).
    void DeleteListRows(const QString &cardId);
    // Deletes every row under the card (CardListTables::rowTables(): its lists and its
    // register data), so that nothing of it passes to a later card; the `students` row is
    // the caller's.
    void DeleteRowsUnder(const QString &cardId);

private:
    static JournalError noColumnsError();

    TGradixZQuery &q_;
};
