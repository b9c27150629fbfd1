/*
 * Shows a CSV file before import and lets the user give each column a meaning. prepare stores the
 * lines and layout, builds both tables, guesses whether the first line is a header and applies the
 * starting meanings. A later change of a meaning runs refresh, which checks the file's values
 * against the meanings and updates notes, colours, warnings and the import button. Toggling the
 * header box chooses the starting meanings anew. prepare must run before the other methods have a
 * file to work on, and setMemory before prepare if remembered meanings are to be offered.
 */
#include "app/TCsvPreviewForm.h"

#include "help/ApplicationHelp.h"
#include "help/HelpKeywords.h"

#include "core/TSettings.h"
#include "exchange/CsvColumns.h"
#include "exchange/CsvPreview.h"
#include "exchange/ExchangeTextFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order must match the four header labels set in the constructor, since these values index the
// cells of ColumnsTable.
enum ColumnsTableColumn { NumberColumn, FileNameColumn, MeaningColumn, NoteColumn };

// Marks both the note of a column with unsuitable values and the unsuitable cells in the preview.
const QColor misfitColour(255, 224, 224);

} // namespace

TCsvPreviewForm::TCsvPreviewForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CsvPreviewForm"));
    ApplicationHelp::installF1(this, [] { return HelpKeywords::CsvPreviewKeyword; });
    setWindowTitle(QStringLiteral("Импорт из файла CSV"));

    FileLabel = new QLabel(this);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    FileLabel->setWordWrap(true);
    FileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    ColumnsTable = new QTableWidget(this);
    ColumnsTable->setObjectName(QStringLiteral("ColumnsTable"));
    ColumnsTable->setColumnCount(4);
    ColumnsTable->setHorizontalHeaderLabels({QStringLiteral("Столбец"), QStringLiteral("Заголовок в файле"),
                                             QStringLiteral("Что в нём"), QStringLiteral("Замечание")});
    ColumnsTable->verticalHeader()->hide();
    ColumnsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ColumnsTable->setSelectionMode(QAbstractItemView::NoSelection);
    ColumnsTable->horizontalHeader()->setStretchLastSection(true);
    ColumnsTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ColumnsTable->setColumnWidth(NumberColumn, 70);
    ColumnsTable->setColumnWidth(FileNameColumn, 200);
    ColumnsTable->setColumnWidth(MeaningColumn, 240);

    Table = new QTableWidget(this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setWordWrap(true);
    Table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    WarningLabel = new QLabel(this);
    WarningLabel->setObjectName(QStringLiteral("WarningLabel"));
    WarningLabel->setWordWrap(true);
    HeaderCheckBox = new QCheckBox(QStringLiteral("Первая строка — заголовок"), this);
    HeaderCheckBox->setObjectName(QStringLiteral("HeaderCheckBox"));
    HeaderCheckBox->setToolTip(QStringLiteral("Отметьте, если первая строка файла содержит названия столбцов, "
                                              "а не выпускника: она не будет импортирована, а столбцы, которые "
                                              "она называет, будут прочитаны по названиям."));
    // The header state is part of the memory key and decides whether header names are used, so the
    // meanings are chosen again. Meanings the user set by hand before the toggle are replaced.
    connect(HeaderCheckBox, &QCheckBox::toggled, this, [this] {
        setColumns(startingColumns());
        markHeaderRow();
    });

    auto *buttons = new QDialogButtonBox(this);
    ImportButton = buttons->addButton(QStringLiteral("Импортировать"), QDialogButtonBox::AcceptRole);
    ImportButton->setObjectName(QStringLiteral("ImportButton"));
    ImportButton->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FileLabel);
    layout->addWidget(new QLabel(QStringLiteral("Столбцы файла:"), this));
    layout->addWidget(ColumnsTable, 1);
    layout->addWidget(new QLabel(QStringLiteral("Первые строки файла:"), this));
    layout->addWidget(Table, 2);
    layout->addWidget(WarningLabel);
    layout->addWidget(HeaderCheckBox);
    layout->addWidget(buttons);
    resize(1000, 640);
}

// Can be called again for another file: the tables are resized and their cells replaced. lines_
// and layout_ are set first because memoryKey, startingColumns and refresh read them.
void TCsvPreviewForm::prepare(const QString &fileName, const QStringList &lines, CsvLayout layout)
{
    lines_ = lines;
    layout_ = layout;
    const QList<QStringList> rows = CsvPreview::rows(lines);
    // The widest preview row sets the number of columns: rows of 3, 5 and 4 fields give 5.
    // Starting from 1 leaves one column even for an empty file.
    qsizetype columns = 1;
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());
    columnCount_ = int(columns);

    FileLabel->setText(
        QStringLiteral("Файл: %1\nКодировка: Windows-1251, разделитель полей — "
                       "«;». Строк в файле: %2%3.")
            .arg(ExchangeTextFile::displayName(fileName))
            .arg(lines.size())
            .arg(lines.size() > rows.size() ? QStringLiteral(", показаны первые %1").arg(rows.size()) : QString()));
    Table->clear();
    Table->setColumnCount(columnCount_);
    Table->setRowCount(int(rows.size()));
    QStringList lineNumbers;
    // A row shorter than the widest one leaves its last cells without an item, which is why
    // refresh and markHeaderRow test for null.
    for (int r = 0; r < rows.size(); ++r) {
        lineNumbers << QString::number(r + 1);
        for (int c = 0; c < rows.at(r).size(); ++c)
            Table->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    }
    Table->setVerticalHeaderLabels(lineNumbers);

    ColumnsTable->setRowCount(columnCount_);
    for (int c = 0; c < columnCount_; ++c) {
        ColumnsTable->setItem(c, NumberColumn, new QTableWidgetItem(QString::number(c + 1)));
        // The name and note items are created empty here because refresh writes to them without a
        // null check.
        ColumnsTable->setItem(c, FileNameColumn, new QTableWidgetItem);
        ColumnsTable->setItem(c, NoteColumn, new QTableWidgetItem);
        auto *box = new QComboBox(ColumnsTable);
        box->setObjectName(QStringLiteral("MeaningBox%1").arg(c + 1));
        for (const CsvColumns::Meaning &m : CsvColumns::meanings())
            box->addItem(m.caption, m.code);
        // Connected only after the box is filled: adding the first entry changes the current
        // index, and refresh would then call columns() while later rows have no box yet.
        connect(box, &QComboBox::currentIndexChanged, this, &TCsvPreviewForm::refresh);
        ColumnsTable->setCellWidget(c, MeaningColumn, box);
    }
    ColumnsTable->resizeRowsToContents();

    // The toggled handler is kept quiet because setColumns and markHeaderRow are called below in
    // any case. They could not rely on the signal, which is not sent when the state stays the
    // same.
    const QSignalBlocker quiet(HeaderCheckBox);
    HeaderCheckBox->setChecked(CsvPreview::looksLikeHeader(lines, layout)
                               || CsvColumns::namesColumns(CsvColumns::fromHeader(lines.value(0))));
    setColumns(startingColumns());
    markHeaderRow();
    // Runs after setColumns, so the column captions count towards the width. The loop then limits
    // the result: 40 becomes 90 and 500 becomes 320.
    Table->resizeColumnsToContents();
    for (int c = 0; c < columnCount_; ++c)
        Table->setColumnWidth(c, std::clamp(Table->columnWidth(c), 90, 320));
}

// Returns null for a column outside the table. The callers here stay below columnCount_, for which
// prepare has made a box each.
QComboBox *TCsvPreviewForm::meaningBox(int column) const
{
    return qobject_cast<QComboBox *>(ColumnsTable->cellWidget(column, MeaningColumn));
}

// The key depends on the first line, the header box and the layout, so the same file has separate
// remembered meanings with the box ticked and unticked.
QString TCsvPreviewForm::memoryKey() const
{
    return QStringLiteral("csvcolumns_")
        + CsvColumns::layoutKey(lines_.value(0), HeaderCheckBox->isChecked(), layout_);
}

QStringList TCsvPreviewForm::startingColumns() const
{
    if (memory_) {
        if (const QString remembered = memory_->GetValue(memoryKey()); !remembered.isEmpty())
            return CsvColumns::fromText(remembered);
    }
    // Header names count only if namesColumns accepts them. A ticked box over names it does not
    // accept falls through to the meanings by position.
    if (HeaderCheckBox->isChecked()) {
        const QStringList named = CsvColumns::fromHeader(lines_.value(0));
        if (CsvColumns::namesColumns(named))
            return named;
    }
    return CsvColumns::positional(layout_);
}

// codes may be shorter than the table, and the missing ones are looked up as empty. A code that is
// not in the list gives -1, which max raises to 0, the first entry.
void TCsvPreviewForm::setColumns(const QStringList &codes)
{
    for (int c = 0; c < columnCount_; ++c) {
        QComboBox *box = meaningBox(c);
        // Without the blocker each changed box would run refresh over the whole file; this way it
        // runs once, after the loop.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(std::max(0, box->findData(codes.value(c))));
    }
    refresh();
}

QStringList TCsvPreviewForm::columns() const
{
    QStringList codes;
    for (int c = 0; c < columnCount_; ++c)
        codes << meaningBox(c)->currentData().toString();
    return codes;
}

// Reads the boxes and the header state afresh and rewrites the notes, colours and captions, so
// nothing remains of the previous meanings. The cost grows with lines times columns, since each
// line is split again for each column.
void TCsvPreviewForm::refresh()
{
    const QStringList codes = columns();
    const bool header = HeaderCheckBox->isChecked();
    const QStringList headerFields = SplitCsvLine(lines_.value(0));
    QStringList captions, warnings;
    for (int c = 0; c < columnCount_; ++c) {
        const QString code = codes.at(c);
        captions << QStringLiteral("%1. %2").arg(c + 1).arg(CsvColumns::caption(code));
        ColumnsTable->item(c, FileNameColumn)->setText(header ? headerFields.value(c).trimmed() : QString());

        // Every line of the file is looked at, not only those shown.
        int misfits = 0, values = 0;
        QString example;
        // A header line is skipped, because its column names would be counted as unsuitable
        // values.
        for (int i = header ? 1 : 0; i < lines_.size(); ++i) {
            const QString value = SplitCsvLine(lines_.at(i)).value(c);
            // Blank fields count neither as values nor as misfits, so the totals in the note cover
            // filled fields only.
            if (value.trimmed().isEmpty())
                continue;
            ++values;
            if (const QString why = CsvColumns::misfit(code, value); !why.isEmpty()) {
                ++misfits;
                // Only the first reason is kept as the example. With 3 unsuitable values among 40
                // filled ones the note gives 3, 40 and that reason.
                if (example.isEmpty())
                    example = why;
            }
        }
        QString note;
        // A column that is not imported gets a note only if it holds data, so an empty column
        // draws no attention.
        if (code.isEmpty())
            note = values ? QStringLiteral("не импортируется") : QString();
        else if (misfits)
            note = QStringLiteral("не подходят %1 из %2: %3").arg(misfits).arg(values).arg(example);
        QTableWidgetItem *noteItem = ColumnsTable->item(c, NoteColumn);
        noteItem->setText(note);
        noteItem->setBackground(misfits ? QBrush(misfitColour) : QBrush());
        // The caption and note are put in by one two-string arg call, so a percent sign followed
        // by a digit in the caption is not taken for a place to fill.
        if (misfits)
            warnings << QStringLiteral("Столбец %1 «%2»: %3").arg(c + 1).arg(CsvColumns::caption(code), note);
        // An empty brush clears the colour left by an earlier meaning. The first row is not
        // coloured while it counts as a header.
        for (int r = 0; r < Table->rowCount(); ++r)
            if (QTableWidgetItem *item = Table->item(r, c))
                item->setBackground(!(header && r == 0) && !CsvColumns::misfit(code, item->text()).isEmpty()
                                        ? QBrush(misfitColour)
                                        : QBrush());
    }
    Table->setHorizontalHeaderLabels(captions);

    // The import button depends on this test alone; misfits warn but do not prevent the import.
    const bool named = CsvColumns::namesGraduate(codes);
    if (!named)
        warnings.prepend(QStringLiteral("Не выбран столбец с ФИО или фамилией: выпускников не из чего назвать."));
    WarningLabel->setText(warnings.isEmpty() ? QString() : QStringLiteral("Внимание! ") + warnings.join(u'\n'));
    WarningLabel->setStyleSheet(warnings.isEmpty() ? QString() : QStringLiteral("color: #a00000;"));
    ImportButton->setEnabled(named);
}

// Saves under the key of the current file and header state, so it must be called before prepare
// loads another file.
void TCsvPreviewForm::rememberColumns()
{
    if (memory_)
        memory_->SetValue(memoryKey(), CsvColumns::toText(columns()));
}

bool TCsvPreviewForm::firstLineIsHeader() const
{
    return HeaderCheckBox->isChecked();
}

void TCsvPreviewForm::markHeaderRow()
{
    const bool header = HeaderCheckBox->isChecked();
    for (int c = 0; c < Table->columnCount(); ++c) {
        QTableWidgetItem *item = Table->item(0, c);
        if (!item)
            continue;
        // Both the font and the colour are set in either state, so unticking the box restores the
        // row's normal look.
        QFont font = item->font();
        font.setStrikeOut(header);
        item->setFont(font);
        item->setForeground(header ? palette().brush(QPalette::Disabled, QPalette::Text)
                                   : palette().brush(QPalette::Active, QPalette::Text));
    }
}
