/*
 * Tests the dialog for choosing a journal on a server without needing a server: the function that
 * lists the journals is passed to the constructor, so each test decides what it returns. The first
 * test goes from an address to a filled table and a chosen journal. The second goes from an empty
 * address, and then from a list that fails, to the status text.
 */
#include "app/ServerJournalsDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// «Открыть с сервера…»: the address, the server's journals with who has them open, the choice.
class TestServerJournalsDialog : public QObject {
    Q_OBJECT
private slots:
    void listsTheJournalsAndGivesTheChosenOnesAddress();
    void saysWhyNothingIsListed();
};

void TestServerJournalsDialog::listsTheJournalsAndGivesTheChosenOnesAddress()
{
    QStringList asked;
    // The function gets the address and a place for an error text. The second entry has nobody in
    // its list of holders, which the table shows as "никем".
    ServerJournalsDialog dialog("postgresql://ivanova@office/gradix",
                                [&](const QString &address, QString *) {
                                    asked << address;
                                    return QList<ServerJournalEntry>{
                                        {"ИС-41", "3 (дипломы СПО)", "2026", {"пользователь «Петров» на компьютере «K2»"},
                                         address + "?journal=ИС-41"},
                                        {"Б-12", "3 (дипломы СПО)", "2026", {}, address + "?journal=Б-12"}};
                                });
    auto *open = dialog.findChild<QPushButton *>("OpenButton");
    auto *table = dialog.findChild<QTableWidget *>("JournalTable");
    QVERIFY(!open->isEnabled());
    QVERIFY(dialog.chosenJournal().isEmpty());

    dialog.findChild<QPushButton *>("ListButton")->click();
    QCOMPARE(asked, QStringList{"postgresql://ivanova@office/gradix"});
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 0)->text(), "ИС-41");
    QCOMPARE(table->item(0, 3)->text(), "пользователь «Петров» на компьютере «K2»");
    QCOMPARE(table->item(1, 3)->text(), "никем");
    QCOMPARE(dialog.findChild<QLabel *>("StatusLabel")->text(), "Журналов на сервере: 2");
    // The first row is chosen as soon as the list arrives, before the test selects anything;
    // selecting row 1 then moves the choice to the other journal's address.
    QVERIFY(open->isEnabled());
    QCOMPARE(dialog.chosenJournal(), "postgresql://ivanova@office/gradix?journal=ИС-41");
    table->selectRow(1);
    QCOMPARE(dialog.chosenJournal(), "postgresql://ivanova@office/gradix?journal=Б-12");
}

void TestServerJournalsDialog::saysWhyNothingIsListed()
{
    ServerJournalsDialog dialog({}, [](const QString &, QString *error) {
        *error = "Нет подключения к серверу: нет такого сервера";
        return QList<ServerJournalEntry>{};
    });
    auto *status = dialog.findChild<QLabel *>("StatusLabel");
    dialog.showJournals();
    // With no address the dialog asks for one: the status is not the error text the listing
    // function would have given.
    QCOMPARE(status->text(), "Введите адрес сервера.");
    dialog.findChild<QLineEdit *>("ServerAddressEdit")->setText(" postgresql://nowhere/gradix ");
    QCOMPARE(dialog.address(), "postgresql://nowhere/gradix");
    dialog.showJournals();
    QCOMPARE(status->text(), "Нет подключения к серверу: нет такого сервера");
    QVERIFY(!dialog.findChild<QPushButton *>("OpenButton")->isEnabled());
    QVERIFY(dialog.chosenJournal().isEmpty());
}

QTEST_MAIN(TestServerJournalsDialog)
#include "test_server_journals_dialog.moc"
