#pragma once

#include "cards/CardKeys.h"
#include "cards/CardListRows.h"

#include <QTableWidget>
#include <optional>

class CardCellDelegate;

// A string grid of the card editor: the header row, a fixed column 0 with the row
// numbers (or the mark codes), data rows from 1 in grid row 0 on. The list grids carry a
// card list (`list()`); the two mark-list grids carry none. Rows are 20 pixels high.
class CardGrid : public QTableWidget {
    Q_OBJECT
public:
    CardGrid(const QString &name, const QStringList &headers, const QList<int> &widths,
             std::optional<CardKeys::ListId> list, QWidget *parent = nullptr);

    std::optional<CardKeys::ListId> list() const { return list_; }

    // The data rows as the plain row rules see them (list grids only).
    CardListRows rows() const;
    // Shows `rows`, numbering column 0 from 1.
    void setRows(const CardListRows &rows);

    // Cell text of data row `row` (from 1) and column `column` (0 = number or code).
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    // Sets a column's width, widened to show its whole header.
    void setDesignedColumnWidth(int column, int width);
    // Number of data rows.
    int dataRows() const { return rowCount(); }
    // Resizes to `rows` data rows, keeping the cells that stay.
    void setDataRows(int rows);

    // First selected data row (from 1); the current row when nothing is selected.
    int firstSelectedRow() const;
    // Selects the data row `row` over the columns `fromColumn`..`toColumn`.
    void selectDataRow(int row, int fromColumn, int toColumn);
    // The columns of the selection (defaults to 1..last).
    std::pair<int, int> selectedColumns() const;

    // True while a cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Ends the editing of a cell, keeping what was typed.
    void commitEditing();

    CardCellDelegate *cellDelegate() const { return delegate_; }

Q_SIGNALS:
    void editingChanged(bool editing);

protected:
    // Tab past the last cell (Shift+Tab before the first) stays in the row just typed
    // instead of wrapping round to the other end of the list, so a row command that
    // follows acts on that row.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    QTableWidgetItem *itemAt(int row, int column);

    std::optional<CardKeys::ListId> list_;
    CardCellDelegate *delegate_;
};
