/*
 * Shows a card list as a table of text and turns it back into CardListRows. Public methods count
 * data rows from 1 while Qt counts from 0, so the shift by one is made inside them. Cells are
 * written through itemAt(), which creates missing items with the right flags. Editing belongs to
 * the delegate, whose opening and closing signals are passed on as editingChanged.
 */
#include "cards/CardGrid.h"

#include "cards/CardCellDelegate.h"

#include <QHeaderView>
#include <QLineEdit>

CardGrid::CardGrid(const QString &name, const QStringList &headers, const QList<int> &widths,
                   std::optional<CardKeys::ListId> list, QWidget *parent)
    : QTableWidget(parent)
    , list_(list)
    , delegate_(new CardCellDelegate(list, this))
{
    setObjectName(name);
    setColumnCount(int(headers.size()));
    setHorizontalHeaderLabels(headers);
    // The header labels must be set by now, since each width is checked against its label.
    for (int c = 0; c < widths.size(); ++c)
        setDesignedColumnWidth(c, widths.at(c));
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setMinimumSectionSize(20);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(delegate_);
    // Tab on the grid itself moves on to the next widget; moveCursor() still serves the view when
    // a cell editor closes with a next or previous hint.
    setTabKeyNavigation(false);
    setRowCount(1);
    setCellText(1, 0, QStringLiteral("1"));
    connect(delegate_, &CardCellDelegate::editorOpened, this, [this] { emit editingChanged(true); });
    connect(delegate_, &QAbstractItemDelegate::closeEditor, this, [this] { emit editingChanged(false); });
}

void CardGrid::setDesignedColumnWidth(int column, int width)
{
    // Never narrower than its header, whatever the font.
    const QTableWidgetItem *header = horizontalHeaderItem(column);
    // A designed width of 40 with a label 60 pixels wide gives 60 + 12 = 72.
    const int headerWidth = header ? horizontalHeader()->fontMetrics().horizontalAdvance(header->text()) + 12 : 0;
    setColumnWidth(column, qMax(width, headerWidth));
}

// Row and column must lie inside the table; setCellText() checks this before calling.
QTableWidgetItem *CardGrid::itemAt(int row, int column)
{
    QTableWidgetItem *it = item(row - 1, column);
    if (!it) {
        it = new QTableWidgetItem;
        // Column 0 can be neither selected nor edited.
        if (column == 0)
            it->setFlags(Qt::ItemIsEnabled);
        setItem(row - 1, column, it);
    }
    return it;
}

QString CardGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *it = item(row - 1, column);
    return it ? it->text() : QString();
}

void CardGrid::setCellText(int row, int column, const QString &text)
{
    if (row < 1 || row > rowCount() || column < 0 || column >= columnCount())
        return;
    itemAt(row, column)->setText(text);
}

void CardGrid::setDataRows(int rows)
{
    const int old = rowCount();
    setRowCount(qMax(rows, 0));
    // Growing from 2 to 4 rows creates the items of rows 3 and 4 at once. A cell without an item
    // would be editable by Qt's default, even in column 0.
    for (int r = old + 1; r <= rows; ++r)
        for (int c = 0; c < columnCount(); ++c)
            itemAt(r, c);
}

CardListRows CardGrid::rows() const
{
    CardListRows rows(list_.value_or(CardKeys::ListId::Prim));
    // A temporary card carries the count and cells under their usual keys, so the rows are read as
    // from a stored card. Column 0 is left out, being only a number.
    TSettings card;
    const CardKeys::CardList &listDef = CardKeys::cardList(rows.list());
    card.SetValue(QLatin1String(listDef.countKey), QString::number(rowCount()));
    for (int r = 1; r <= rowCount(); ++r)
        for (int c = 1; c <= listDef.columns && c < columnCount(); ++c)
            card.SetValue(CardKeys::cellKey(listDef, r, c), cellText(r, c));
    if (rowCount() > 0)
        rows.loadFromCard(card);
    return rows;
}

void CardGrid::setRows(const CardListRows &rows)
{
    // Resizing comes first, because setCellText() ignores rows outside the table.
    setDataRows(rows.rowCount());
    for (int r = 1; r <= rows.rowCount(); ++r) {
        setCellText(r, 0, QString::number(r));
        for (int c = 1; c <= rows.columnCount(); ++c)
            setCellText(r, c, rows.cell(r, c));
    }
}

int CardGrid::firstSelectedRow() const
{
    int first = -1;
    for (const QTableWidgetSelectionRange &range : selectedRanges())
        if (first < 0 || range.topRow() < first)
            first = range.topRow();
    // With no selection and no current cell, currentRow() is -1 and the result is 1, even in an
    // empty grid; callers must compare it with dataRows().
    if (first < 0)
        first = qMax(currentRow(), 0);
    return first + 1;
}

std::pair<int, int> CardGrid::selectedColumns() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return {1, columnCount() - 1};
    // Only the first range counts, and column 0 is raised to 1 so that the numbers stay out.
    return {qMax(1, ranges.first().leftColumn()), qMax(1, ranges.first().rightColumn())};
}

void CardGrid::selectDataRow(int row, int fromColumn, int toColumn)
{
    // The selection is cleared before the row is checked, so a row out of range leaves nothing
    // selected.
    clearSelection();
    if (row < 1 || row > rowCount())
        return;
    // NoUpdate moves the current cell without touching the selection, which the next call sets.
    setCurrentCell(row - 1, fromColumn, QItemSelectionModel::NoUpdate);
    setRangeSelected(QTableWidgetSelectionRange(row - 1, fromColumn, row - 1, toColumn), true);
}

void CardGrid::commitEditing()
{
    if (QLineEdit *editor = delegate_->openEditor()) {
        // The text must be committed before closing, because closing makes the view give up the
        // editor.
        emit delegate_->commitData(editor);
        emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QModelIndex CardGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        // Hidden columns are skipped at both ends: of five columns with column 4 hidden, the last
        // is 3, and moving on from there in the last row returns an invalid index, so the view
        // stays put.
        int last = columnCount() - 1;
        while (last > 0 && isColumnHidden(last))
            --last;
        int first = 0;
        while (first < last && isColumnHidden(first))
            ++first;
        if (action == MoveNext && current.row() == rowCount() - 1 && current.column() >= last)
            return {};
        if (action == MovePrevious && current.row() == 0 && current.column() <= first)
            return {};
    }
    return QTableWidget::moveCursor(action, modifiers);
}
