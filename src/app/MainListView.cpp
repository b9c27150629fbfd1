#include "app/MainListView.h"

#include <QHeaderView>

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
constexpr int IdRole = Qt::UserRole + 1;
} // namespace

MainListView::MainListView(QWidget *parent)
    : QTableWidget(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setColumnCount(int(std::size(columns)));
    QStringList headers;
    for (const Column &c : columns)
        headers << QString::fromUtf8(c.header);
    setHorizontalHeaderLabels(headers);
    for (int i = 0; i < columnCount(); ++i)
        setColumnWidth(i, columns[i].width);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setVisible(false);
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

void MainListView::setRows(const QList<Row> &rows)
{
    clearRows();
    setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto *number = new QTableWidgetItem(QString::number(r + 1));
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        number->setCheckState(Qt::Unchecked);
        number->setData(IdRole, rows[r].id);
        setItem(r, 0, number);
        for (int c = 0; c < rows[r].cells.size() && c + 1 < columnCount(); ++c) {
            auto *cell = new QTableWidgetItem(rows[r].cells[c]);
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(r, c + 1, cell);
        }
    }
}

void MainListView::clearRows()
{
    clearContents();
    setRowCount(0);
}

qint64 MainListView::rowId(int row) const
{
    const QTableWidgetItem *it = item(row, 0);
    return it ? it->data(IdRole).toLongLong() : 0;
}

bool MainListView::isChecked(int row) const
{
    const QTableWidgetItem *it = item(row, 0);
    return it && it->checkState() == Qt::Checked;
}

void MainListView::setChecked(int row, bool checked)
{
    if (QTableWidgetItem *it = item(row, 0))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> MainListView::checkedRows() const
{
    QList<int> rows;
    for (int r = 0; r < rowCount(); ++r)
        if (isChecked(r))
            rows << r;
    return rows;
}

int MainListView::selectedRow() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString MainListView::cellText(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}
