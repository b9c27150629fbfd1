/*
 * Edits a numbered list of names in a two-column grid and lets the user pick one. start() fills
 * the grid from the file set beforehand, and accept() writes the whole grid back before closing.
 * The current row is the choice, so chosenName() is read once the dialog has been accepted.
 * Cancelling writes nothing, and the next start() discards the unsaved rows.
 */
#include "app/TReferenceListForm.h"

#include "app/FormWidgets.h"
#include "app/InstitutionNames.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TReferenceListForm::TReferenceListForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReferenceListForm"));
    setWindowTitle(QStringLiteral("Справочник"));

    grid = new QTableWidget(0, 2, this);
    grid->setObjectName(QStringLiteral("ReferenceGrid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("№ п/п"), QStringLiteral("Наименование")});
    grid->verticalHeader()->setVisible(false);
    grid->setColumnWidth(0, 60);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The number column cannot be edited, so a double click there is free to mean OK; on a name it
    // opens the cell's editor.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column == 0)
            accept();
    });

    auto *buttons = FormWidgets::okCancelButtons(this);
    AddButton = buttons->addButton(QStringLiteral("Добавить"), QDialogButtonBox::ActionRole);
    connect(AddButton, &QPushButton::clicked, this, [this] {
        addRow();
        grid->setCurrentCell(grid->rowCount() - 1, 1);
        grid->editItem(grid->item(grid->rowCount() - 1, 1));
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addWidget(buttons);
    resize(560, 360);
}

void TReferenceListForm::start()
{
    grid->setRowCount(0);
    for (const QString &name : InstitutionNames::load(m_filePath))
        addRow(name);
    if (grid->rowCount() > 0)
        grid->selectRow(0);
}

void TReferenceListForm::addRow(const QString &name)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    // Numbers follow position: with three rows present, the new one is row 3 and shows 4.
    auto *number = new QTableWidgetItem(QString::number(row + 1));
    number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, 0, number);
    grid->setItem(row, 1, new QTableWidgetItem(name));
}

QStringList TReferenceListForm::names() const
{
    QStringList list;
    for (int r = 0; r < grid->rowCount(); ++r)
        list << (grid->item(r, 1) ? grid->item(r, 1)->text() : QString());
    return list;
}

QString TReferenceListForm::chosenName() const
{
    const int row = grid->currentRow();
    if (row < 0 || !grid->item(row, 1))
        return {};
    return grid->item(row, 1)->text();
}

void TReferenceListForm::accept()
{
    // Commit a cell that is still being edited before the list is read.
    const int row = grid->currentRow();
    // Moving the current cell away makes the grid close the editor and store its text. The row is
    // put back afterwards because chosenName() reads the current row.
    grid->setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
    if (row >= 0)
        grid->setCurrentCell(row, 1);
    // A failed save is reported but does not keep the dialog open; without a file path nothing is
    // saved.
    if (!m_filePath.isEmpty() && !InstitutionNames::save(m_filePath, names()) && m_message)
        m_message(QStringLiteral("Не удалось сохранить справочник в файл ") + m_filePath);
    QDialog::accept();
}
