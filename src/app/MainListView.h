#pragma once

#include <QStringList>
#include <QTableWidget>

// The main list of graduates: a report-style list with grid lines, a check box in
// front of every row, whole-row single selection, no in-place editing.
class MainListView : public QTableWidget
{
    Q_OBJECT
public:
    struct Row {
        qint64 id = 0;
        QStringList cells;   // FIO, birth date, number, registration number, issue date
    };

    explicit MainListView(QWidget *parent = nullptr);

    void setRows(const QList<Row> &rows);
    void clearRows();
    qint64 rowId(int row) const;
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    QList<int> checkedRows() const;
    QString cellText(int row, int column) const;
};
