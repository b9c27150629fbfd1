#pragma once

#include "cards/CardKeys.h"
#include "core/TSettings.h"

#include <QList>
#include <QStringList>

// The data rows of one card list as the editor's grid holds them, with the grid's row
// rules. Rows and columns are counted from 1 as in the card list; column 0 (the row
// number) is not stored. The windows draw these rows; imports use them without a window.
class CardListRows {
public:
    explicit CardListRows(CardKeys::ListId list);

    CardKeys::ListId list() const { return list_; }
    int columnCount() const { return columns_; }
    int rowCount() const { return int(rows_.size()); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    const QStringList &row(int row) const { return rows_.at(row - 1); }

    // A new row: column 1 empty, further columns "0", the last "5" (notes: one empty cell).
    QStringList newRow() const;
    // One row in the new-row state.
    void reset();

    // Takes the list from a card list: rows = count (at least one; a count of 0 gives a
    // reset list), cells from <Prefix>_<row>_<col>, empty when absent. A count that is
    // absent or not a whole number leaves the rows unchanged; returns false then.
    bool loadFromCard(const TSettings &card);
    // Appends the count ("0" when column 1 of row 1 is empty) and every non-empty cell.
    void appendToCard(TSettings &card) const;

    // Inserts a new-row-state row below `selected`; returns its number.
    int addRow(int selected);
    // Removes row `selected`; the only row is emptied instead (all its cells empty).
    void deleteRow(int selected);
    // Swaps row `selected` with the row above / below; false (nothing changes) at the edge.
    bool moveUp(int selected);
    bool moveDown(int selected);

private:
    CardKeys::ListId list_;
    int columns_;
    QList<QStringList> rows_;
};
