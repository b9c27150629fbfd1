#include "app/TCsvPreviewForm.h"

#include "exchange/CsvPreview.h"
#include "exchange/ExchangeTextFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TCsvPreviewForm::TCsvPreviewForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CsvPreviewForm"));
    setWindowTitle(QStringLiteral("Импорт из файла CSV"));

    FileLabel = new QLabel(this);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    FileLabel->setWordWrap(true);
    FileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Table = new QTableWidget(this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setWordWrap(true);
    Table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    HeaderCheckBox = new QCheckBox(QStringLiteral("Первая строка — заголовок"), this);
    HeaderCheckBox->setObjectName(QStringLiteral("HeaderCheckBox"));
    HeaderCheckBox->setToolTip(QStringLiteral("Отметьте, если первая строка файла содержит названия столбцов, "
                                              "а не выпускника: она не будет импортирована."));
    connect(HeaderCheckBox, &QCheckBox::toggled, this, &TCsvPreviewForm::markHeaderRow);

    auto *buttons = new QDialogButtonBox(this);
    ImportButton = buttons->addButton(QStringLiteral("Импортировать"), QDialogButtonBox::AcceptRole);
    ImportButton->setObjectName(QStringLiteral("ImportButton"));
    ImportButton->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FileLabel);
    layout->addWidget(Table, 1);
    layout->addWidget(HeaderCheckBox);
    layout->addWidget(buttons);
    resize(900, 480);
}

void TCsvPreviewForm::prepare(const QString &fileName, const QStringList &lines, CsvLayout layout)
{
    const QStringList meanings = CsvPreview::columnMeanings(layout);
    const QList<QStringList> rows = CsvPreview::rows(lines);
    qsizetype columns = meanings.size();
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());

    FileLabel->setText(
        QStringLiteral("Файл: %1\nКодировка: Windows-1251, разделитель полей — "
                       "«;». Строк в файле: %2%3.")
            .arg(ExchangeTextFile::displayName(fileName))
            .arg(lines.size())
            .arg(lines.size() > rows.size() ? QStringLiteral(", показаны первые %1").arg(rows.size()) : QString()));
    Table->clear();
    Table->setColumnCount(int(columns));
    Table->setRowCount(int(rows.size()));
    QStringList captions;
    for (int c = 0; c < columns; ++c)
        captions << QStringLiteral("%1. %2").arg(c + 1).arg(meanings.value(c, QStringLiteral("не импортируется")));
    Table->setHorizontalHeaderLabels(captions);
    QStringList lineNumbers;
    for (int r = 0; r < rows.size(); ++r) {
        lineNumbers << QString::number(r + 1);
        for (int c = 0; c < rows.at(r).size(); ++c)
            Table->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    }
    Table->setVerticalHeaderLabels(lineNumbers);
    Table->resizeColumnsToContents();
    for (int c = 0; c < columns; ++c)
        Table->setColumnWidth(c, std::clamp(Table->columnWidth(c), 90, 320));

    const QSignalBlocker quiet(HeaderCheckBox);
    HeaderCheckBox->setChecked(CsvPreview::looksLikeHeader(lines, layout));
    markHeaderRow();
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
        QFont font = item->font();
        font.setStrikeOut(header);
        item->setFont(font);
        item->setForeground(header ? palette().brush(QPalette::Disabled, QPalette::Text)
                                   : palette().brush(QPalette::Active, QPalette::Text));
    }
}
