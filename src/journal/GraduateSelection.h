#pragma once

#include <QList>
#include <QString>

// The graduates of the open journal as the main list shows them: the rows in list
// order, the ticked rows and the selected row. Printing, the check before printing,
// templates and the card commands take their rows from here; the window's list
// implements it, tests hand in a plain one.
class GraduateSelection {
public:
    virtual ~GraduateSelection() = default;

    virtual int rowCount() const = 0;
    // The card id of `row`.
    virtual qint64 rowId(int row) const = 0;
    virtual QList<int> checkedRows() const = 0;
    // The row the user selected; -1 when none is.
    virtual int selectedRow() const = 0;
    // The row the keyboard focus stands on, selected or not; -1 when none.
    virtual int currentRow() const = 0;
    // The text shown in a cell (column 1: the full name).
    virtual QString cellText(int row, int column) const = 0;
    // Makes `row` the selected one.
    virtual void selectRow(int row) = 0;

    // What a per-graduate command works on: the ticked rows and the selected row, in
    // list order.
    QList<int> rowsToPrint() const { return rowsToPrint(rowCount(), checkedRows(), selectedRow()); }
    static QList<int> rowsToPrint(int rowCount, const QList<int> &checkedRows, int selectedRow)
    {
        QList<int> rows;
        for (int i = 0; i < rowCount; ++i)
            if (i == selectedRow || checkedRows.contains(i))
                rows << i;
        return rows;
    }
    // Every row, in list order (the whole-journal documents).
    QList<int> allRows() const
    {
        QList<int> rows;
        for (int i = 0; i < rowCount(); ++i)
            rows << i;
        return rows;
    }
};
