#pragma once

#include "app/GraduateListRows.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// The rows of the main list over the graduates' query. Opening a journal reads only
// the graduates' ids in list order; the cells of a row are read when a view paints it
// or a command asks for them, a block of neighbouring rows at a time, so a journal of
// thousands of graduates opens about as fast as one of a handful. Column 0 is the row
// number with the row's tick.
class GraduateListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Reads the rows of `ids` (order and missing ids as ReadGraduateListCells); may
    // raise JournalError, which leaves the cells of those rows empty.
    using CellSource = std::function<QList<GraduateListRow>(const QList<qint64> &ids)>;
    static constexpr int blockSize = 64;

    GraduateListModel(const QStringList &headers, QObject *parent = nullptr);

    void setCellSource(CellSource source) { m_source = std::move(source); }
    // Shows the graduates `ids` in this order, none ticked; cells are read afresh.
    void setIds(const QList<qint64> &ids);
    void clear() { setIds({}); }
    const QList<qint64> &ids() const { return m_ids; }
    // The cells of the graduates `ids` (empty: of every row) are read again when next
    // shown; the rows, their ticks and the view's selection stay as they are.
    void forgetCells(const QList<qint64> &ids);

    qint64 id(int row) const;
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    QList<int> checkedRows() const;
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const QStringList &cells(int row) const;
    void readBlock(int block) const;

    QStringList m_headers;
    CellSource m_source;
    QList<qint64> m_ids;
    QList<bool> m_checked;
    mutable QList<std::optional<QStringList>> m_cells;
};
