/*
 * Imports graduates from an Excel sheet in two steps. The user maps fields to column numbers by
 * hand, from the sheet's header or from the last import; Button2Click then reads the sheet into a
 * preview with one column per graduate, and Button3Click writes that preview to the journal.
 * prepare must come first, as it creates the importer and fills the captions that fix the row
 * order in both grids. The row and columns of the last successful read are kept apart from the
 * controls, so the import and the remembered mapping match the preview.
 */
#include "app/TExcelImportForm.h"

#include "app/ExchangeProgressDialog.h"
#include "cards/DeclensionAdapter.h"
#include "core/Prompter.h"
#include "exchange/ExcelImport.h"
#include "exchange/ExchangeError.h"
#include "exchange/TExcel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column numbers are typed as digits only.
class DigitsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The pattern also accepts an empty text, so a field can be unmapped again. Zero and numbers
    // too large for an int can still be typed; Button2Click treats them as unmapped. The validator
    // belongs to the editor and is deleted with it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
        return editor;
    }
};

constexpr int captionWidth = 250;
constexpr int graduateWidth = 180;
// The last import's "first row;column,column,…", an empty place for a field not imported.
const QString columnsMemoryKey = QStringLiteral("xlscolumns");

} // namespace

TExcelImportForm::TExcelImportForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExcelImportForm"));
    setWindowTitle(QStringLiteral("Импорт из Excel"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1 = new QPushButton(QStringLiteral("..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedWidth(32);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // Rows count from 1. offerRememberedColumns checks a remembered row against this same range.
    SpinEdit1->setRange(1, 65535);
    SpinEdit1->setValue(1);

    FieldsGrid = new QTableWidget(this);
    FieldsGrid->setObjectName(QStringLiteral("FieldsGrid"));
    // Only the number column gets the delegate; column 0 holds the captions.
    FieldsGrid->setItemDelegateForColumn(1, new DigitsDelegate(FieldsGrid));
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    setupGrid(FieldsGrid);
    setupGrid(StringGrid1);

    Button2 = new QPushButton(QStringLiteral("Заполнить"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Импорт"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    // There is nothing to import until Button2Click has filled the preview.
    Button3->setEnabled(false);
    HeaderButton = new QPushButton(QStringLiteral("По заголовкам"), this);
    HeaderButton->setObjectName(QStringLiteral("HeaderButton"));
    HeaderButton->setToolTip(QStringLiteral("Номера столбцов по названиям в строке над первой строкой для импорта "
                                            "(или в первой строке, если импорт начинается с неё)"));

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(Edit1, 1);
    fileRow->addWidget(Button1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Имя файла"), fileRow);
    form->addRow(QStringLiteral("Первая строка для импорта"), SpinEdit1);

    auto *fieldsBox = new QWidget(this);
    auto *fieldsLayout = new QVBoxLayout(fieldsBox);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    fieldsLayout->addWidget(new QLabel(QStringLiteral("Список полей"), fieldsBox));
    fieldsLayout->addWidget(FieldsGrid);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(fieldsBox);
    splitter->addWidget(StringGrid1);
    splitter->setStretchFactor(1, 1);
    // The field list shows its captions and the column numbers whole.
    fieldsBox->setMinimumWidth(captionWidth + 80 + 24);
    // 250 for the captions, 80 for the numbers and 24 to spare make 354, the same as the minimum
    // width above.
    splitter->setSizes({captionWidth + 80 + 24, 640});

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HeaderButton);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(1000, 600);

    connect(Button1, &QPushButton::clicked, this, &TExcelImportForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TExcelImportForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TExcelImportForm::Button3Click);
    connect(HeaderButton, &QPushButton::clicked, this, &TExcelImportForm::HeaderButtonClick);
}

// Defined here because deleting ExcelImport and DeclensionAdapter through their unique pointers
// needs the complete types.
TExcelImportForm::~TExcelImportForm() = default;

void TExcelImportForm::setupGrid(QTableWidget *grid)
{
    grid->setColumnCount(2);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setColumnWidth(0, captionWidth);
}

// Can be called again: it replaces the importer and empties both grids. The form keeps plain
// pointers to workQuery and prompter, so both must outlive its use of them. Without a prompter no
// declension or duplicate rule is set, and the button handlers return at once.
void TExcelImportForm::prepare(const TSettings &fieldList, const TSettings &journalTemplate, TGradixZQuery *workQuery,
                               Prompter *prompter)
{
    prompter_ = prompter;
    import_ = std::make_unique<ExcelImport>(fieldList, journalTemplate);
    declension_ = prompter ? std::make_unique<DeclensionAdapter>(*prompter) : nullptr;
    // The importer gets a plain pointer while the form keeps ownership, so declension_ must live
    // as long as import_ uses it.
    import_->setDeclension(declension_.get());
    if (prompter)
        import_->setDuplicateRule(ImportDuplicates::askingRule(*prompter, QStringLiteral("строка")));
    workQuery_ = workQuery;
    imported_ = 0;
    const QStringList &captions = import_->rowCaptions();
    // Going back to two columns drops the graduates of an earlier preview, and clearContents
    // removes the old column numbers.
    for (QTableWidget *grid : {FieldsGrid, StringGrid1}) {
        grid->clearContents();
        grid->setColumnCount(2);
        grid->setRowCount(int(captions.size()));
        grid->setColumnWidth(1, grid == FieldsGrid ? 80 : graduateWidth);
        for (int r = 0; r < captions.size(); ++r) {
            auto *caption = new QTableWidgetItem(captions.at(r));
            // Enabled only, so captions can be neither edited nor selected.
            caption->setFlags(Qt::ItemIsEnabled);
            caption->setBackground(palette().button());
            grid->setItem(r, 0, caption);
        }
    }
    Button3->setEnabled(false);
    // Must follow the loop above, which would otherwise wipe the remembered numbers.
    offerRememberedColumns();
}

// The text "2;1,,3" sets first row 2, column 1 for the first field, nothing for the second and
// column 3 for the third. Text without exactly two parts, or with a row out of range, is ignored
// as a whole.
void TExcelImportForm::offerRememberedColumns()
{
    const QStringList parts = memory_ ? memory_->GetValue(columnsMemoryKey).split(u';') : QStringList();
    if (parts.size() != 2)
        return;
    bool ok = false;
    const int firstRow = parts.first().toInt(&ok);
    if (!ok || firstRow < SpinEdit1->minimum() || firstRow > SpinEdit1->maximum())
        return;
    SpinEdit1->setValue(firstRow);
    const QStringList columns = parts.last().split(u',');
    // The lists may differ in length if the fields have changed since, so both ends are checked.
    // Numbers are matched to fields by position, not by name.
    for (int r = 0; r < FieldsGrid->rowCount() && r < columns.size(); ++r)
        if (const int column = columns.at(r).toInt(); column > 0)
            FieldsGrid->setItem(r, 1, new QTableWidgetItem(QString::number(column)));
}

// Writes the mapping that was read into the preview, not what the grid holds now. Row 2 with
// columns 1, none and 3 becomes "2;1,,3".
void TExcelImportForm::rememberColumns()
{
    if (!memory_)
        return;
    QStringList columns;
    for (const auto &column : fetchedColumns_)
        columns << (column ? QString::number(*column) : QString());
    memory_->SetValue(columnsMemoryKey, QString::number(fetchedRow_) + u';' + columns.join(u','));
}

void TExcelImportForm::Button1Click()
{
    if (!prompter_)
        return;
    const QString file = prompter_->openFileName(
        QStringLiteral("Файлы Excel (*.xls *.xlsx);;Файлы CSV (*.csv);;Все файлы (*)"));
    if (!file.isEmpty())
        Edit1->setText(file);
}

void TExcelImportForm::HeaderButtonClick()
{
    if (!import_ || !prompter_)
        return;
    // A sheet that starts at its first row has its header there; the graduates follow.
    if (SpinEdit1->value() == 1)
        SpinEdit1->setValue(2);
    // At least 1 here, because a first row of 1 has just been raised to 2. A first row of 5 looks
    // for the header in row 4.
    const int headerRow = SpinEdit1->value() - 1;
    TExcel book;
    book.setFileName(Edit1->text());
    QList<std::optional<int>> columns;
    try {
        book.OpenBook();
        columns = import_->columnsFromHeader(book, headerRow);
        book.CloseBook();
    } catch (const ExchangeError &e) {
        // On failure the grid keeps the numbers it had.
        prompter_->message(e.text());
        return;
    }
    int named = 0;
    for (int r = 0; r < FieldsGrid->rowCount() && r < columns.size(); ++r) {
        // Fields the header does not name keep the number already in the grid, so typed numbers
        // survive.
        if (!columns.at(r))
            continue;
        FieldsGrid->setItem(r, 1, new QTableWidgetItem(QString::number(*columns.at(r))));
        ++named;
    }
    if (named == 0)
        prompter_->message(QStringLiteral("В строке %1 нет названий полей и дисциплин.").arg(headerRow));
}

void TExcelImportForm::Button2Click()
{
    if (!import_ || !prompter_)
        return;
    QList<std::optional<int>> columns;
    // One entry is added per field even when it is unmapped, so an index in columns stays the row
    // of the field.
    for (int r = 0; r < FieldsGrid->rowCount(); ++r) {
        const QTableWidgetItem *item = FieldsGrid->item(r, 1);
        bool ok = false;
        // A cell that was never filled has no item and counts as unmapped, like text that is not a
        // positive number.
        const int column = item ? item->text().trimmed().toInt(&ok) : 0;
        columns.append(ok && column > 0 ? std::optional<int>(column) : std::nullopt);
    }

    // The distinct column numbers, passed to OpenBook; two fields reading the same column add it
    // once.
    QSet<int> mapped;
    for (const auto &column : columns)
        if (column)
            mapped.insert(*column);
    TExcel book;
    book.setFileName(Edit1->text());
    QList<QStringList> graduates;
    try {
        book.OpenBook(mapped);
        graduates = import_->fetch(book, SpinEdit1->value(), columns);
        book.CloseBook();
    } catch (const ExchangeError &e) {
        prompter_->message(e.text());
        return;
    }
    // Stored only after a successful read. After a failed one the old preview stays, still with
    // the row and columns it came from.
    fetchedRow_ = SpinEdit1->value();
    fetchedColumns_ = columns;

    // The extra column holds the captions: 3 graduates make 4 columns, with graduate 0 in column
    // 1.
    StringGrid1->setColumnCount(int(graduates.size()) + 1);
    for (int g = 0; g < graduates.size(); ++g) {
        StringGrid1->setColumnWidth(g + 1, graduateWidth);
        for (int r = 0; r < StringGrid1->rowCount(); ++r)
            StringGrid1->setItem(r, g + 1, new QTableWidgetItem(graduates.at(g).value(r)));
    }
    Button3->setEnabled(true);
}

// Collects the preview column by column, turning it back into one list of values per graduate. The
// text comes from the cells, so corrections typed into the preview are imported.
void TExcelImportForm::Button3Click()
{
    if (!import_ || !workQuery_ || !prompter_)
        return;
    QList<QStringList> graduates;
    for (int c = 1; c < StringGrid1->columnCount(); ++c) {
        QStringList values;
        for (int r = 0; r < StringGrid1->rowCount(); ++r) {
            const QTableWidgetItem *item = StringGrid1->item(r, c);
            values << (item ? item->text() : QString());
        }
        graduates << values;
    }
    ExchangeProgressDialog progress(this);
    // Passes the stored row and columns, since the controls may have changed after the preview was
    // read.
    const ImportResult result =
        import_->importGraduates(*workQuery_, graduates, &progress, {fetchedRow_, fetchedColumns_});
    // Set before the result is checked, so the count is also right when the import stops halfway.
    imported_ = result.written;
    if (!result.ok()) {
        prompter_->message(result.message());
        if (result.written == 0)
            return; // nothing changed: the user may correct the preview and try again
        reject();    // some cards are in: the main list must show them
        return;
    }
    // Reached only after a complete import, so a failed one does not replace the remembered
    // mapping.
    rememberColumns();
    prompter_->message(result.summary());
    accept();
}
