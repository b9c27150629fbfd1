#pragma once

#include "app/GraduateListRows.h"

#include <QStringList>
#include <QTableWidget>

// The main list of graduates: a report-style list with grid lines, a check box in
// front of every row, whole-row single selection, no in-place editing.
class MainListView : public QTableWidget
{
    Q_OBJECT
public:
    using Row = GraduateListRow;

    explicit MainListView(QWidget *parent = nullptr);

    void setRows(const QList<Row> &rows);
    void clearRows();
    qint64 rowId(int row) const;
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    QList<int> checkedRows() const;
    // The row the user selected; -1 when none is. The current row (where the keyboard
    // focus stands) need not be selected: Ctrl+click or Ctrl+Space unselects it.
    int selectedRow() const;
    QString cellText(int row, int column) const;
};
