#pragma once

#include "app/GraduateListModel.h"
#include "journal/GraduateSelection.h"

#include <QStringList>
#include <QTableView>

// The main list of graduates: a report-style list with grid lines, a check box in
// front of every row, whole-row single selection, no in-place editing. Its rows come
// from a GraduateListModel, which reads their cells as they are shown.
class MainListView : public QTableView, public GraduateSelection
{
    Q_OBJECT
public:
    explicit MainListView(QWidget *parent = nullptr);

    GraduateListModel &rows() const { return *m_rows; }
    // Where the cells of the shown graduates are read from.
    void setCellSource(GraduateListModel::CellSource source) { m_rows->setCellSource(std::move(source)); }
    // Shows the graduates `ids` in this order, none ticked.
    void showGraduates(const QList<qint64> &ids) { m_rows->setIds(ids); }
    void clearRows() { m_rows->clear(); }
    // Shows the graduates `ids` afresh (after a save, an import, a new order) keeping
    // what the user had: the ticks of the graduates still listed, the current and the
    // selected graduate (or the same row when that graduate is gone) and the scroll
    // position.
    void refreshGraduates(const QList<qint64> &ids);
    // Shows what others changed in a shared journal: `ids` is the journal's list now,
    // `changed` the graduates changed, added or deleted (empty: any may have). While the
    // list is the same only the changed rows are read again; else as refreshGraduates.
    void showChangesElsewhere(const QList<qint64> &ids, const QList<qint64> &changed);

    int rowCount() const override { return m_rows->rowCount(); }
    int currentRow() const override;
    // The row the user selected; -1 when none is. The current row (where the keyboard
    // focus stands) need not be selected: Ctrl+click or Ctrl+Space unselects it.
    int selectedRow() const override;
    // Selects `row` and scrolls it into sight.
    void showRow(int row);
    qint64 rowId(int row) const override { return m_rows->id(row); }
    bool isChecked(int row) const { return m_rows->isChecked(row); }
    void setChecked(int row, bool checked) { m_rows->setChecked(row, checked); }
    QList<int> checkedRows() const override { return m_rows->checkedRows(); }
    QString cellText(int row, int column) const override { return m_rows->cellText(row, column); }
    void selectRow(int row) override { QTableView::selectRow(row); }

private:
    GraduateListModel *m_rows;
};
