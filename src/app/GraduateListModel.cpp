/*
 * Feeds a table view from a list of ids, fetching the cell texts on demand. A display request goes
 * from data() through cellText() and cells() to readBlock(), which asks the cell source for a
 * block of rows and caches the answer. Ids, ticks and cached cells are parallel lists indexed by
 * row, so setIds() replaces them together. An unset cache entry means "not read yet", while a set
 * but empty one means "read, nothing to show" and is not asked for again until forgetCells() or
 * setIds().
 */
#include "app/GraduateListModel.h"

#include "journal/JournalError.h"

#include <QHash>
#include <QSet>

GraduateListModel::GraduateListModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
}

void GraduateListModel::setIds(const QList<qint64> &ids)
{
    beginResetModel();
    m_ids = ids;
    m_checked = QList<bool>(ids.size(), false);
    // The entries start unset, so no cells are read here.
    m_cells = QList<std::optional<QStringList>>(ids.size());
    endResetModel();
}

void GraduateListModel::forgetCells(const QList<qint64> &ids)
{
    if (m_ids.isEmpty())
        return;
    if (ids.isEmpty()) {
        for (std::optional<QStringList> &row : m_cells)
            row.reset();
        // A dataChanged signal makes views repaint without the loss of selection that a model
        // reset brings.
        emit dataChanged(index(0, 0), index(int(m_ids.size()) - 1, columnCount() - 1), {Qt::DisplayRole});
        return;
    }
    // A set keeps the pass over the rows linear, however many ids are given.
    const QSet<qint64> forgotten(ids.begin(), ids.end());
    for (int row = 0; row < m_ids.size(); ++row)
        if (forgotten.contains(m_ids.at(row))) {
            m_cells[row].reset();
            emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
        }
}

qint64 GraduateListModel::id(int row) const
{
    // 0 stands for "no such row".
    return row >= 0 && row < m_ids.size() ? m_ids.at(row) : 0;
}

bool GraduateListModel::isChecked(int row) const
{
    return row >= 0 && row < m_checked.size() && m_checked.at(row);
}

void GraduateListModel::setChecked(int row, bool checked)
{
    // An unchanged tick emits nothing, so views and listeners are not woken for it.
    if (row < 0 || row >= m_checked.size() || m_checked.at(row) == checked)
        return;
    m_checked[row] = checked;
    const QModelIndex tick = index(row, 0);
    emit dataChanged(tick, tick, {Qt::CheckStateRole});
}

QList<int> GraduateListModel::checkedRows() const
{
    QList<int> rows;
    for (int r = 0; r < m_checked.size(); ++r)
        if (m_checked.at(r))
            rows << r;
    return rows;
}

QString GraduateListModel::cellText(int row, int column) const
{
    if (row < 0 || row >= m_ids.size() || column < 0 || column >= columnCount())
        return {};
    if (column == 0)
        return QString::number(row + 1);
    const QStringList &c = cells(row);
    // The cells lack the row number, so column 1 is cell 0. A row cut short by a failed read shows
    // blanks in its last columns.
    return column - 1 < c.size() ? c.at(column - 1) : QString();
}

const QStringList &GraduateListModel::cells(int row) const
{
    // The row must be in range; cellText() checks that first. readBlock() sets the entry even when
    // reading fails, so the dereference below holds.
    if (!m_cells.at(row))
        readBlock(row / blockSize);
    return *m_cells.at(row);
}

void GraduateListModel::readBlock(int block) const
{
    // Row 130 falls in block 2, which covers rows 128 to 191; with 150 graduates it stops after
    // row 149.
    const int first = block * blockSize;
    const int end = std::min(int(m_ids.size()), first + blockSize);
    QList<qint64> ids;
    // Rows already cached are skipped, so after a partial forgetCells() just the forgotten ones
    // are queried.
    for (int r = first; r < end; ++r)
        if (!m_cells.at(r))
            ids << m_ids.at(r);
    QHash<qint64, QStringList> read;
    try {
        if (m_source)
            for (const GraduateListRow &row : m_source(ids))
                read.insert(row.id, row.cells);
    } catch (const JournalError &) {
        // Painting cannot ask the user anything: the rows stay empty until the list is
        // read again, and the next command on the journal reports the fault.
    }
    // An id the source did not return gets an empty list and so counts as read; otherwise each
    // repaint would run the query again.
    for (int r = first; r < end; ++r)
        if (!m_cells.at(r))
            m_cells[r] = read.value(m_ids.at(r));
}

int GraduateListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int GraduateListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant GraduateListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_ids.size())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::CheckStateRole && index.column() == 0)
        return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool GraduateListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // Any state but Checked clears the tick.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags GraduateListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant GraduateListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
