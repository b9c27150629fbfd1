/*
 * Lets the user edit the dictionary as a table of four text columns and writes the result back on
 * OK. The constructor copies the entries into table cells, so edits and deletions touch only the
 * table until accept() runs. accept() turns the rows into text, has DativeDictionary::fromText
 * parse it, then replaces the dictionary's entries and saves them. A row that does not parse or a
 * failed save leaves the dialog open with the user's table intact.
 */
#include "cards/DativeDictionaryDialog.h"

#include "core/Prompter.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Both references are kept as members, so the dictionary and the prompter must outlive the dialog.
DativeDictionaryDialog::DativeDictionaryDialog(DativeDictionary &dictionary, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_dictionary(dictionary)
    , m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Словарь склонений"));
    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral("Дательный падеж, исправленный в карточках, берётся отсюда в новых "
                                           "карточках, при импорте и печати. Файл: %1").arg(dictionary.path()), this);
    hint->setWordWrap(true);
    hint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(hint);
    if (!dictionary.otherLines().isEmpty()) {
        auto *other = new QLabel(QStringLiteral("Строк файла, которые не являются записями словаря: %1. Они не "
                                                "показаны и остаются в файле как есть.")
                                     .arg(dictionary.otherLines().size()),
                                 this);
        other->setObjectName(QStringLiteral("OtherLinesNote"));
        other->setWordWrap(true);
        layout->addWidget(other);
    }

    const QList<DativeDictionary::Entry> &entries = dictionary.entries();
    m_table = new QTableWidget(int(entries.size()), 4, this);
    m_table->setObjectName(QStringLiteral("DictionaryTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Часть (Ф, И, О)"), QStringLiteral("Именительный падеж"),
                                        QStringLiteral("Пол (М, Ж, -)"), QStringLiteral("Дательный падеж")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < entries.size(); ++r) {
        const DativeDictionary::Entry &e = entries.at(r);
        // The column order is also the field order of the text that accept() builds: part,
        // nominative, sex, dative. Changing it here means changing what fromText() is given there.
        const QString cells[] = {DativeDictionary::partLetter(e.part), e.nominative, DativeDictionary::sexLetter(e.sex), e.dative};
        for (int c = 0; c < 4; ++c)
            m_table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    layout->addWidget(m_table);

    auto *bottom = new QHBoxLayout;
    m_delete = new QPushButton(QStringLiteral("Удалить"), this);
    m_delete->setObjectName(QStringLiteral("DeleteEntry"));
    connect(m_delete, &QPushButton::clicked, this, &DativeDictionaryDialog::deleteSelectedRows);
    bottom->addWidget(m_delete);
    bottom->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    // The button box does not close the dialog itself. OK goes through the override of accept(),
    // which can return early and keep the window open.
    connect(buttons, &QDialogButtonBox::accepted, this, &DativeDictionaryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DativeDictionaryDialog::reject);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    resize(720, 420);
}

void DativeDictionaryDialog::deleteSelectedRows()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows.append(index.row());
    // Without a selected row, the row of the current cell is taken. currentRow() is -1 when there
    // is no current cell, and then nothing is deleted.
    if (rows.isEmpty() && m_table->currentRow() >= 0)
        rows.append(m_table->currentRow());
    // Rows go from the bottom up because removing one shifts those below it. With rows 1 and 3
    // chosen, removing 1 first would turn row 3 into row 2, and the second removal would hit the
    // wrong entry.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        m_table->removeRow(row);
}

void DativeDictionaryDialog::accept()
{
    // The rows go through the file's own reader, so the table accepts what the file does.
    QString text;
    // A cell that holds no item counts as empty text, so the reader still gets four fields for the
    // row.
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells.append(m_table->item(r, c) ? m_table->item(r, c)->text().trimmed() : QString());
        text += cells.join(u';') + u'\n';
    }
    QStringList problems;
    const QList<DativeDictionary::Entry> entries = DativeDictionary::fromText(text, &problems);
    if (!problems.isEmpty()) {
        // Just the first problem is shown, reworded from a line to a table line, since the user
        // sees a table here.
        m_prompter.message(problems.first().replace(QStringLiteral("Строка"), QStringLiteral("Строка таблицы")));
        return;
    }
    // A copy of the old entries, taken before they are replaced. If the save fails it is put back,
    // so the dictionary in memory does not keep edits that were not saved.
    const QList<DativeDictionary::Entry> before = m_dictionary.entries();
    m_dictionary.setEntries(entries);
    QString error;
    if (!m_dictionary.save(&error)) {
        m_dictionary.setEntries(before);
        m_prompter.message(error);
        return;
    }
    QDialog::accept();
}
