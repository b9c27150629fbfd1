/*
 * Lets the user type a database address, list the journals found there and pick one. showJournals
 * passes the typed address to the lister given at construction, keeps the answer in entries_ and
 * fills the table from it. chosenJournal turns the selected row back into an entry by its index,
 * so entries_ and the table rows must keep the same order. The dialog opens no journal itself:
 * address() and chosenJournal() give the result to its owner.
 */
#include "app/ServerJournalsDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ServerJournalsDialog::ServerJournalsDialog(const QString &address, Lister lister, QWidget *parent)
    : QDialog(parent), lister_(std::move(lister))
{
    setObjectName(QStringLiteral("ServerJournalsDialog"));
    setWindowTitle(QStringLiteral("Открыть журнал с сервера"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Адрес базы журналов на сервере:"), this));
    auto *row = new QHBoxLayout;
    address_ = new QLineEdit(address, this);
    address_->setObjectName(QStringLiteral("ServerAddressEdit"));
    address_->setPlaceholderText(QStringLiteral("postgresql://пользователь@сервер/gradix"));
    row->addWidget(address_, 1);
    list_ = new QPushButton(QStringLiteral("Показать журналы"), this);
    list_->setObjectName(QStringLiteral("ListButton"));
    row->addWidget(list_);
    layout->addLayout(row);

    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName(QStringLiteral("JournalTable"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Журнал (группа)"), QStringLiteral("Вид"), QStringLiteral("Год"), QStringLiteral("Кем открыт")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Single selection of whole rows lets chosenJournal take the first selected range as the one
    // chosen row.
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 200);
    table_->setColumnWidth(1, 190);
    table_->setColumnWidth(2, 60);
    layout->addWidget(table_, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusLabel"));
    status_->setWordWrap(true);
    layout->addWidget(status_);

    auto *buttons = new QDialogButtonBox(this);
    open_ = buttons->addButton(QStringLiteral("Открыть"), QDialogButtonBox::AcceptRole);
    open_->setObjectName(QStringLiteral("OpenButton"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    resize(760, 420);

    connect(list_, &QPushButton::clicked, this, &ServerJournalsDialog::showJournals);
    connect(address_, &QLineEdit::returnPressed, this, &ServerJournalsDialog::showJournals);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &ServerJournalsDialog::updateButtons);
    // A double click accepts without going through the open button, so it needs the same check for
    // a chosen journal that updateButtons makes.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!chosenJournal().isEmpty())
            accept();
    });
    // No journals are listed yet, so this starts the dialog with the open button disabled.
    updateButtons();
}

QString ServerJournalsDialog::address() const
{
    return address_->text().trimmed();
}

// The row number is the index into entries_, so sorting or reordering the table alone would return
// the wrong address. The bounds check gives an empty string for a row that has no entry.
QString ServerJournalsDialog::chosenJournal() const
{
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty())
        return {};
    const int row = ranges.first().topRow();
    return row >= 0 && row < entries_.size() ? entries_.at(row).uri : QString();
}

void ServerJournalsDialog::showJournals()
{
    // The old rows and entries go first, so a failed request leaves no journals of the previous
    // address to choose from.
    table_->setRowCount(0);
    entries_.clear();
    QString error;
    if (address().isEmpty())
        error = QStringLiteral("Введите адрес сервера.");
    else
        entries_ = lister_ ? lister_(address(), &error) : QList<ServerJournalEntry>();
    table_->setRowCount(int(entries_.size()));
    for (int row = 0; row < entries_.size(); ++row) {
        const ServerJournalEntry &e = entries_.at(row);
        // Several holders share one cell: two of them are joined with "; ", and an empty list is
        // shown as a word instead of a blank.
        const QString who = e.openedBy.isEmpty() ? QStringLiteral("никем") : e.openedBy.join(QStringLiteral("; "));
        const QStringList cells{e.name, e.kind, e.year, who};
        for (int column = 0; column < cells.size(); ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    // An error takes precedence over the count, so a failed request is not reported as a server
    // without journals.
    if (!error.isEmpty())
        status_->setText(error);
    else if (entries_.isEmpty())
        status_->setText(QStringLiteral("На сервере нет журналов."));
    else
        status_->setText(QStringLiteral("Журналов на сервере: %1").arg(entries_.size()));
    // Selecting the first row lets the user open a journal at once, without clicking in the table.
    if (!entries_.isEmpty())
        table_->selectRow(0);
    updateButtons();
}

void ServerJournalsDialog::updateButtons()
{
    open_->setEnabled(!chosenJournal().isEmpty());
}
