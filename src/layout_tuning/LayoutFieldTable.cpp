/*
 * Shows layout fields as an editable grid and hands them back as rows. setRows builds the cells,
 * the user changes them by typing, by the header spin buttons, the font box or mouse presses, and
 * rows() reads the cells again, so the cell items themselves are the working state. The field cell
 * shows a description, and the original text, QR flag and band travel in its data roles. The spin
 * buttons, the mark-all box and the font box are plain child widgets laid over the view, so they
 * have to be moved, raised or hidden whenever it scrolls or changes size.
 */
#include "layout_tuning/LayoutFieldTable.h"

#include "layout_tuning/FieldCellDelegate.h"
#include "layout_tuning/HeaderSpinButton.h"
#include "layout_tuning/LayoutFieldNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
struct ColumnInfo {
    const char *header;
    int width;
};
// The field cell shows what the field prints; it keeps the layout's own text and
// whether the row is a QR code, by which the row is matched to its object.
constexpr int FieldTextRole = Qt::UserRole;
constexpr int QrCodeRole = Qt::UserRole + 1;
// The band is kept apart because the visible text joins it to the description, and rows() has to
// return it alone.
constexpr int BandRole = Qt::UserRole + 2;

// Indexed by the column constants of LayoutFieldGrid, so the order here must follow them. If
// ColumnCount exceeds the entries given, the remaining columns get a null header and width 0.
const ColumnInfo Columns[LayoutFieldGrid::ColumnCount] = {
    // The header cells of the stepped columns leave room for their spin button.
    {"", 16},      {"Поле", 280},   {"X", 50},      {"Y", 50},          {"Ширина", 72},
    {"Высота", 72}, {"Шрифт", 120}, {"Размер", 72}, {"Переносить", 84},
};
} // namespace

// The rules are held by reference, so the caller's object must outlive the table.
LayoutFieldTable::LayoutFieldTable(const LayoutFieldGrid &rules, QWidget *parent)
    : QTableWidget(0, LayoutFieldGrid::ColumnCount, parent), m_rules(rules)
{
    setObjectName(QStringLiteral("ComponentsGrid"));
    QStringList headers;
    for (int c = 0; c < LayoutFieldGrid::ColumnCount; ++c) {
        headers << QString::fromUtf8(Columns[c].header);
        setColumnWidth(c, Columns[c].width);
    }
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setFixedHeight(24);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    // A view does not own its delegate; the parent passed here is what deletes it.
    setItemDelegate(new FieldCellDelegate(m_rules, this));

    for (int column = LayoutFieldGrid::XColumn; column <= LayoutFieldGrid::SizeColumn; ++column) {
        if (!LayoutFieldGrid::isStepColumn(column))
            continue;
        // A child of the header's viewport, so its position uses the same coordinates as
        // sectionViewportPosition in placeHeaderControls.
        auto *button = new HeaderSpinButton(column, horizontalHeader()->viewport());
        button->setObjectName(QStringLiteral("SpinButton%1").arg(column));
        connect(button, &HeaderSpinButton::stepped, this, &LayoutFieldTable::SpinButtonClick);
        m_spinButtons.insert(column, button);
    }
    // The header knows nothing of the buttons laid over it, so they are placed again whenever a
    // section is resized or the grid scrolls sideways.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &LayoutFieldTable::placeHeaderControls);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &LayoutFieldTable::placeHeaderControls);

    // A child of the table and not of the header, so it keeps its corner when the columns scroll.
    CheckBox13 = new QCheckBox(this);
    CheckBox13->setObjectName(QStringLiteral("CheckBox13"));
    CheckBox13->setFocusPolicy(Qt::NoFocus);
    CheckBox13->setFixedSize(15, 15);
    CheckBox13->setToolTip(QStringLiteral("Отметить все поля или снять все отметки"));
    CheckBox13->move(3, 3);
    // The clicked signal comes from the user alone. With toggled, the setChecked(false) in setRows
    // would clear the marks just loaded.
    connect(CheckBox13, &QCheckBox::clicked, this, &LayoutFieldTable::CheckBox13Click);

    // A child of the viewport, because ComponentsGridSelectCell places it by visualRect, which
    // gives viewport coordinates.
    ComboBox1 = new QComboBox(viewport());
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->hide();
    // The activated signal is not sent when code sets the index, so showing a cell's font in the
    // box does not write it to the marked rows.
    connect(ComboBox1, &QComboBox::activated, this, &LayoutFieldTable::ComboBox1Change);

    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { ComponentsGridSelectCell(row, column); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LayoutFieldTable::ComponentsGridTopLeftChanged);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &LayoutFieldTable::ComponentsGridTopLeftChanged);
}

void LayoutFieldTable::setFonts(const QStringList &families)
{
    ComboBox1->clear();
    ComboBox1->addItems(families);
}

void LayoutFieldTable::setRows(const QList<LayoutFieldRow> &rows)
{
    // The box may still lie over a font cell of the old rows.
    ComboBox1->hide();
    clearContents();
    setRowCount(int(rows.size()));
    const QBrush fixed = palette().button();
    for (int r = 0; r < rows.size(); ++r) {
        const bool qrCode = rows[r].qrCode;
        for (int c = 0; c < LayoutFieldGrid::ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(rows[r].cell(c));
            // The flags decide how a cell is changed. Mark, field and wrap cells are merely
            // enabled, since mousePressEvent toggles them; font cells can be selected but not
            // typed in, as the box covers them; the geometry and size cells can be edited. In a QR
            // row everything from the font column on is fixed and drawn in the button colour.
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            if (c == LayoutFieldGrid::MarkColumn || c == LayoutFieldGrid::FieldColumn
                || (qrCode && c >= LayoutFieldGrid::FontColumn))
                item->setBackground(fixed);
            else if (c == LayoutFieldGrid::FontColumn)
                flags |= Qt::ItemIsSelectable;
            else if (c != LayoutFieldGrid::WrapColumn)
                flags |= Qt::ItemIsSelectable | Qt::ItemIsEditable;
            if (c == LayoutFieldGrid::MarkColumn)
                item->setCheckState(rows[r].marked ? Qt::Checked : Qt::Unchecked);
            if (c == LayoutFieldGrid::FieldColumn) {
                const QString printed = rows[r].field.isEmpty() && !qrCode
                                            ? QString()
                                            : LayoutFieldNames::printedName(rows[r].field, qrCode);
                // With band "A" and field "[ФИО]" the cell reads "A: Фамилия, имя, отчество";
                // without a band the prefix and colon are left out.
                item->setText(rows[r].band.isEmpty() ? printed : QStringLiteral("%1: %2").arg(rows[r].band, printed));
                item->setData(FieldTextRole, rows[r].field);
                item->setData(QrCodeRole, qrCode);
                item->setData(BandRole, rows[r].band);
                item->setToolTip(QStringLiteral("В макете: %1").arg(rows[r].field));
            }
            item->setFlags(flags);
            setItem(r, c, item);
        }
    }
    // The header box starts clear at each load, whatever marks the rows bring with them.
    CheckBox13->setChecked(false);
    CheckBox13->show();
    CheckBox13->raise();
}

// Rebuilds the rows from the cell texts. The field, QR flag and band come from the data roles,
// because the visible field text is a description. A missing item reads as empty text.
QList<LayoutFieldRow> LayoutFieldTable::rows() const
{
    QList<LayoutFieldRow> list;
    for (int r = 0; r < rowCount(); ++r) {
        LayoutFieldRow row;
        for (int c = LayoutFieldGrid::XColumn; c < LayoutFieldGrid::ColumnCount; ++c)
            row.setCell(c, item(r, c) ? item(r, c)->text() : QString());
        if (const QTableWidgetItem *field = item(r, LayoutFieldGrid::FieldColumn)) {
            row.field = field->data(FieldTextRole).toString();
            row.qrCode = field->data(QrCodeRole).toBool();
            row.band = field->data(BandRole).toString();
        }
        row.marked = isMarked(r);
        list.append(row);
    }
    return list;
}

bool LayoutFieldTable::isMarked(int row) const
{
    const QTableWidgetItem *mark = item(row, LayoutFieldGrid::MarkColumn);
    return mark && mark->checkState() == Qt::Checked;
}

bool LayoutFieldTable::isQrCode(int row) const
{
    const QTableWidgetItem *field = item(row, LayoutFieldGrid::FieldColumn);
    return field && field->data(QrCodeRole).toBool();
}

void LayoutFieldTable::setMarked(int row, bool marked)
{
    if (QTableWidgetItem *mark = item(row, LayoutFieldGrid::MarkColumn))
        mark->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
}

void LayoutFieldTable::setCellText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(text);
}

void LayoutFieldTable::SpinButtonClick(int column, bool up)
{
    // A cell being typed in is taken first, so the step starts from what is shown.
    commitEditing();
    // The step works on a copy of all rows, and then just the stepped column is written back, so
    // the other cells keep their texts.
    QList<LayoutFieldRow> list = rows();
    m_rules.step(list, column, up, currentRow());
    for (int r = 0; r < list.size(); ++r)
        setCellText(r, column, list[r].cell(column));
}

void LayoutFieldTable::commitEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The text is committed before the editor closes, because closing alone would drop what was
    // typed. NoHint keeps the view from opening the next cell.
    if (QWidget *editor = indexWidget(currentIndex()) ? indexWidget(currentIndex()) : focusWidget()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Stops at the shorter of the list and the grid, and starts at the X column, so mark and field
// cells stay as they are.
void LayoutFieldTable::setCellTexts(const QList<LayoutFieldRow> &list)
{
    for (int r = 0; r < list.size() && r < rowCount(); ++r)
        for (int c = LayoutFieldGrid::XColumn; c < LayoutFieldGrid::ColumnCount; ++c)
            setCellText(r, c, list[r].cell(c));
}

void LayoutFieldTable::CheckBox13Click(bool checked)
{
    for (int r = 0; r < rowCount(); ++r)
        setMarked(r, checked);
}

void LayoutFieldTable::ComboBox1Change(int index)
{
    if (index < 0)
        return;
    const QString family = ComboBox1->itemText(index);
    // The current font cell takes the family even when its row is unmarked. With row 2 current and
    // rows 0 and 4 marked, all three change; marked QR rows are passed over.
    if (currentColumn() == LayoutFieldGrid::FontColumn && currentRow() >= 0)
        setCellText(currentRow(), LayoutFieldGrid::FontColumn, family);
    for (int r = 0; r < rowCount(); ++r)
        if (isMarked(r) && !isQrCode(r))
            setCellText(r, LayoutFieldGrid::FontColumn, family);
}

void LayoutFieldTable::ComponentsGridSelectCell(int row, int column)
{
    // The box opens over font cells of ordinary rows. A row of -1 means no cell is current, as
    // when the grid is emptied.
    if (column != LayoutFieldGrid::FontColumn || row < 0 || isQrCode(row)) {
        ComboBox1->hide();
        return;
    }
    const QRect cell = visualRect(model()->index(row, column));
    ComboBox1->setGeometry(cell.left() + 1, cell.top() + 1, cell.width() + 1, cell.height() + 1);
    // A family missing from the list gives index -1: the box shows no choice, and the cell keeps
    // its text until the user picks one.
    ComboBox1->setCurrentIndex(ComboBox1->findText(item(row, column) ? item(row, column)->text() : QString()));
    ComboBox1->show();
    ComboBox1->raise();
    ComboBox1->setFocus();
}

// The box was placed for one scroll position and would end up over another cell. Clearing the
// selection leaves the current cell in place, so SpinButtonClick still has its row.
void LayoutFieldTable::ComponentsGridTopLeftChanged()
{
    ComboBox1->hide();
    clearSelection();
}

void LayoutFieldTable::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        switch (index.column()) {
        case LayoutFieldGrid::MarkColumn:
        case LayoutFieldGrid::FieldColumn:
            // The mark items lack the user-checkable flag, so the view does not toggle them
            // itself. Returning before the base class also keeps the current cell where it was.
            setMarked(index.row(), !isMarked(index.row()));
            event->accept();
            return;
        case LayoutFieldGrid::WrapColumn:
            // A QR row has no wrap setting to toggle; the press is still consumed.
            if (QTableWidgetItem *cell = isQrCode(index.row()) ? nullptr : item(index.row(), index.column()))
                cell->setText(LayoutFieldGrid::toggledWrap(cell->text()));
            event->accept();
            return;
        default:
            break;
        }
    }
    // Other presses go to the base class, which moves the current cell and through that opens or
    // hides the font box.
    QTableWidget::mousePressEvent(event);
}

void LayoutFieldTable::wheelEvent(QWheelEvent *event)
{
    QTableWidget::wheelEvent(event);
    ComboBox1->raise();
    CheckBox13->raise();
}

void LayoutFieldTable::resizeEvent(QResizeEvent *event)
{
    // The base class settles the header geometry first, and the buttons are then placed by it.
    QTableWidget::resizeEvent(event);
    placeHeaderControls();
}

void LayoutFieldTable::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    placeHeaderControls();
}

void LayoutFieldTable::placeHeaderControls()
{
    QHeaderView *header = horizontalHeader();
    for (auto it = m_spinButtons.cbegin(); it != m_spinButtons.cend(); ++it) {
        const int right = header->sectionViewportPosition(it.key()) + header->sectionSize(it.key());
        // Aligns the button with the right edge of its section. By the widths in Columns,
        // unscrolled, "Ширина" starts at 16 + 280 + 50 + 50 = 396 and ends at 468, so the button
        // starts at 468 less its own width.
        it.value()->move(right - it.value()->width(), 1);
        it.value()->show();
    }
}
