/*
 * Shows graduates as table rows whose cells come from a model, and keeps the user's place when the
 * rows change. Rows are positions that shift with each new list, so a refresh notes ticks and the
 * current row as graduate ids, hands the model the new ids, then finds the positions again. A
 * change made elsewhere takes the cheaper path of rereading cells when the ids and their order are
 * unchanged.
 */
#include "app/MainListView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSet>

namespace {
struct Column {
    const char *header;
    int width;
};
const Column columns[] = {
    {"№ п/п", 60},
    {"Фамилия Имя Отчество", 400},
    {"Дата рождения", 120},
    {"Номер", 110},
    {"Рег. номер", 100},
    {"Дата выдачи", 120},
};

QStringList headers()
{
    QStringList list;
    // The captions are stored as plain bytes and must be read as UTF-8 to keep the Cyrillic
    // intact.
    for (const Column &c : columns)
        list << QString::fromUtf8(c.header);
    return list;
}
} // namespace

MainListView::MainListView(QWidget *parent)
    : QTableView(parent), m_rows(new GraduateListModel(headers(), this))
{
    setObjectName(QStringLiteral("ListView1"));
    setModel(m_rows);
    // Widths are set after setModel(), because the header has no sections to resize before it.
    for (int i = 0; i < int(std::size(columns)); ++i)
        setColumnWidth(i, columns[i].width);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setVisible(false);
    // Every row has the same height, so the list never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setAlternatingRowColors(false);
    setContextMenuPolicy(Qt::CustomContextMenu);

    // The selection stays visible when the list loses the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
}

int MainListView::currentRow() const
{
    return currentIndex().row();
}

int MainListView::selectedRow() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void MainListView::showRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    selectRow(row);
    scrollTo(m_rows->index(row, 0));
}

void MainListView::refreshGraduates(const QList<qint64> &ids)
{
    // Collected before setIds(), while row numbers still refer to the old list.
    QSet<qint64> ticked;
    for (int row : checkedRows())
        ticked.insert(rowId(row));
    const int current = currentRow();
    // Id 0 stands for "no current graduate" below.
    const qint64 currentId = current >= 0 ? rowId(current) : 0;
    const bool selected = selectedRow() >= 0;
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();

    m_rows->setIds(ids);

    for (int row = 0; !ticked.isEmpty() && row < ids.size(); ++row)
        if (ticked.contains(ids.at(row)))
            m_rows->setChecked(row, true);
    int row = currentId ? int(ids.indexOf(currentId)) : -1;
    // The graduate is gone, so the same position is used, limited to the last row: current row 4
    // with four ids left gives 3. An empty list gives -1 and nothing becomes current.
    if (row < 0 && current >= 0)
        row = std::min(current, int(ids.size()) - 1);
    if (row >= 0) {
        if (selected)
            selectRow(row);
        else
            selectionModel()->setCurrentIndex(m_rows->index(row, 0), QItemSelectionModel::NoUpdate);
    }
    // Restored last, since making a row current can scroll the view.
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

void MainListView::showChangesElsewhere(const QList<qint64> &ids, const QList<qint64> &changed)
{
    // The comparison includes order, so the same graduates sorted differently take the full
    // refresh.
    if (ids == m_rows->ids())
        m_rows->forgetCells(changed);
    else
        refreshGraduates(ids);
}
