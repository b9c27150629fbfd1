/*
 * Runs main windows against journals on a test server, each test starting from a journal file made
 * from the same three graduates and copied to the server. One test puts two windows on one journal
 * and follows the hold on an open card, the refresh of the other window's list and the release of
 * the hold. The others upload a file, open it from the server and save a copy, and open a journal
 * under the reading role. Handlers and answers are queued before the command that needs them,
 * since its windows and questions come up inside trigger().
 */
#include "ProgramFixture.h"
#include "server/TestServer.h"

#include "cards/EditorDriver.h"
#include "cards/TStudentsForm.h"
#include "journal/JournalFile.h"
#include "journal/JournalLock.h"
#include "journal/JournalStore.h"
#include "app/ServerJournalCommands.h"
#include "app/ServerJournalsDialog.h"
#include "server/ServerUri.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include "cards/CardStore.h"
#include "server/JournalCopy.h"
#include "server/ServerJournal.h"

#include <QElapsedTimer>
#include <QtTest>

// One server journal in two main windows, as two members of staff have it.
class TestServerWindows : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init() before each test function, so each one asks for the server by itself.
    void init() { GRADIX_NEED_TEST_SERVER(); }
    void aHeldCardIsOfferedReadOnlyAndASaveShowsInTheOther();
    void uploadOpenFromServerAndSaveACopy();
    void aReadingRoleReadsAndPrintsOnly();
};

namespace {
// Not in alphabetical order, so the sorted lists the tests expect, which are 31, 32, 33 by the
// fourth field, cannot come from the order of this list.
const QList<Program::Graduate> group{
    {"Сидоров Пётр Ильич", "2001-03-04", "107705 0000003", "33", QVariant()},
    {"Алексеева Анна Олеговна", "2000-12-31", "107705 0000001", "31", "2024-06-30"},
    {"Борисов Борис Борисович", "1999-01-15", "107705 0000002", "32", "2024-06-29"},
};

} // namespace

void TestServerWindows::aHeldCardIsOfferedReadOnlyAndASaveShowsInTheOther()
{
    Program a;
    const QString path = a.makeJournal("ИС-41.db3", group, "FIO", 3);
    const QString uri = TestServer::journalUri(TestServer::freshJournal("windows"));
    {
        // As «Загрузить на сервер» copies it: opened (and so brought up to date) first.
        JournalFile file(a.prompter);
        // The block closes this JournalFile before the windows start; from then on they work with
        // the server's copy only.
        QVERIFY(file.openForReading(path));
        JournalCopy::toServer(file.database(), uri);
    }
    a.start({"gradix", uri});
    Program b;
    b.start({"gradix", uri});
    for (Program *p : {&a, &b}) {
        QVERIFY2(p->form->journal().isOpen(), qPrintable(p->prompter.messages().join('\n')));
        QVERIFY(!p->form->journal().hasWorkingCopy());
        QCOMPARE(p->listColumn(1), QStringList({"Алексеева Анна Олеговна", "Борисов Борис Борисович", "Сидоров Пётр Ильич"}));
    }

    // The second user has ticked a graduate and stands on another.
    b.form->mainList()->setChecked(b.rowOf("Сидоров Пётр Ильич"), true);
    b.form->mainList()->selectRow(b.rowOf("Алексеева Анна Олеговна"));

    // The first opens Борисов; while the editor is open the second tries to, and is
    // offered to read him; then the first saves.
    a.form->mainList()->selectRow(a.rowOf("Борисов Борис Борисович"));
    bool secondReadOnly = false;
    QString secondShown;
    // This handler runs inside a's trigger() while a's editor is open, so the card is held
    // throughout b's attempt. The steps inside keep their order: b selects the row, its answer and
    // its own handler are queued, and only then does b trigger.
    a.dialogs.then([&](QDialog &d) {
        b.form->mainList()->selectRow(b.rowOf("Борисов Борис Борисович"));
        b.prompter.answer(QMessageBox::Yes);
        b.dialogs.then([&](QDialog &e) {
            auto &f = static_cast<TStudentsForm &>(e);
            secondReadOnly = f.isReadOnly();
            secondShown = f.fieldValue("FIOEdit");
            return int(QDialog::Rejected);
        });
        b.trigger("StudentEdit");
        // Back to the row selected before, which the checks after the refresh expect to find still
        // selected.
        b.form->mainList()->selectRow(b.rowOf("Алексеева Анна Олеговна"));
        // Typed only after b has closed its editor, so b was shown the stored name.
        EditorDriver::type(static_cast<TStudentsForm &>(d), "FIOEdit", "Борисов Борис Борисович-Ким");
        return int(QDialog::Accepted);
    });
    a.trigger("StudentEdit");
    QVERIFY2(a.prompter.messages().isEmpty(), qPrintable(a.prompter.messages().join('\n')));
    QCOMPARE(b.prompter.questions().size(), 1);
    // Both windows run in one process, so the holder named in the question is this same user and
    // computer.
    QCOMPARE(b.prompter.questions().at(0).text,
             QStringLiteral("Карточку «Борисов Борис Борисович» редактирует пользователь «%1» на компьютере «%2».\n"
                            "Открыть её только для чтения?")
                 .arg(JournalLock::userName(), JournalLock::computerName()));
    QVERIFY(secondReadOnly);
    QCOMPARE(secondShown, "Борисов Борис Борисович");

    // The save shows in the second window's list, its ticks and selection kept.
    QElapsedTimer seen;
    seen.start();
    // The macro evaluates the whole expression again until it holds or 5000 ms pass, so rowOf()
    // looks the new name up afresh in each try.
    QTRY_COMPARE_WITH_TIMEOUT(b.form->mainList()->cellText(b.rowOf("Борисов Борис Борисович-Ким"), 1),
                              QString("Борисов Борис Борисович-Ким"), 5000);
    qInfo("the other window showed the save after %lld ms", seen.elapsed());
    QCOMPARE(b.form->mainList()->checkedRows(), QList<int>{b.rowOf("Сидоров Пётр Ильич")});
    QCOMPARE(b.form->mainList()->selectedRow(), b.rowOf("Алексеева Анна Олеговна"));

    // A card another program deletes leaves the list; the ticks and the selection stay.
    {
        // A third connection with its own prompter, outside both windows, deletes the card by the
        // id that b's list holds for it.
        ScriptedPrompter prompter;
        ServerJournal other(prompter);
        QVERIFY(other.openFile(uri));
        const QString gone = QString::number(b.form->mainList()->rowId(b.rowOf("Борисов Борис Борисович-Ким")));
        other.writeAll([&] { CardStore(other.workQuery()).DeleteCard(gone); });
    }
    QTRY_COMPARE_WITH_TIMEOUT(b.form->mainList()->rowCount(), 2, 5000);
    QCOMPARE(b.listColumn(1), QStringList({"Алексеева Анна Олеговна", "Сидоров Пётр Ильич"}));
    QCOMPARE(b.form->mainList()->checkedRows(), QList<int>{b.rowOf("Сидоров Пётр Ильич")});
    QCOMPARE(b.form->mainList()->selectedRow(), b.rowOf("Алексеева Анна Олеговна"));
    QTRY_COMPARE_WITH_TIMEOUT(a.form->mainList()->rowCount(), 2, 5000);

    // Closed in the first window, a card is free for the second.
    a.form->mainList()->selectRow(a.rowOf("Сидоров Пётр Ильич"));
    // Closing without saving must end the hold as well; b's question count then stays at the 1
    // from its first attempt.
    a.dialogs.thenReject();
    a.trigger("StudentEdit");
    QCOMPARE(b.prompter.questions().size(), 1);
    b.form->mainList()->selectRow(b.rowOf("Сидоров Пётр Ильич"));
    // The flag is still true from the first attempt, so the final check fails unless this handler
    // runs and sets it to false.
    b.dialogs.then([&](QDialog &e) {
        secondReadOnly = static_cast<TStudentsForm &>(e).isReadOnly();
        return int(QDialog::Rejected);
    });
    b.trigger("StudentEdit");
    QCOMPARE(b.prompter.questions().size(), 1);
    QVERIFY(!secondReadOnly);
}

void TestServerWindows::uploadOpenFromServerAndSaveACopy()
{
    Program p;
    const QString path = p.makeJournal("группа.db3", group, "FIO", 3);
    p.start({"gradix", path});
    QVERIFY(p.form->action("FileSave")->isVisible());
    QVERIFY(p.form->action("FileUpload")->isVisible());
    QCOMPARE(p.form->action("FileSaveAs")->text(), "Сохранить журнал как...");

    // «Загрузить на сервер»: the address proposed names the file's group.
    const QString database = QString::fromUtf8(TestServer::uri());
    // The address proposed is built from the remembered one: the file name without .db3 is added
    // as the journal, here "&journal=группа".
    p.form->mainSettings().SetValue(ServerJournalCommands::addressKey, database);
    const QString journal = TestServer::freshJournal("upload");
    QString proposed;
    p.dialogs.then([&](QDialog &d) {
        auto &dialog = static_cast<QInputDialog &>(d);
        proposed = dialog.textValue();
        dialog.setTextValue(ServerUri::withJournal(database, journal));
        return int(QDialog::Accepted);
    });
    // Answering No to opening the uploaded journal keeps the file open, which is why
    // hasWorkingCopy() is still true below; a server journal has no working copy.
    p.prompter.answer(QMessageBox::No);
    p.trigger("FileUpload");
    QCOMPARE(proposed, database + "&journal=группа");
    QCOMPARE(p.prompter.questions().size(), 1);
    QCOMPARE(p.prompter.questions().at(0).text,
             "Журнал загружен на сервер: " + ServerUri::shown(ServerUri::withJournal(database, journal))
                 + "\nКарточек: 3.\nОткрыть журнал на сервере?");
    QVERIFY(p.form->journal().hasWorkingCopy());

    // «Открыть с сервера»: the list, the journal chosen; the address is remembered.
    p.form->mainSettings().SetValue(ServerJournalCommands::addressKey, QString());
    p.dialogs.then([&](QDialog &d) {
        auto &dialog = static_cast<ServerJournalsDialog &>(d);
        dialog.findChild<QLineEdit *>("ServerAddressEdit")->setText(database);
        dialog.showJournals();
        auto *table = dialog.findChild<QTableWidget *>("JournalTable");
        // The server can hold other journals too, so the row is looked up by name.
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() == journal)
                table->selectRow(row);
        return int(QDialog::Accepted);
    });
    p.trigger("FileOpenServer");
    QVERIFY2(p.form->journal().isOpen(), qPrintable(p.prompter.messages().join('\n')));
    QVERIFY(!p.form->journal().hasWorkingCopy());
    // The setting was emptied before this command, so the address found here was stored by opening
    // from the server.
    QCOMPARE(p.form->mainSettings().GetValue(ServerJournalCommands::addressKey), database);
    QCOMPARE(p.listColumn(1), QStringList({"Алексеева Анна Олеговна", "Борисов Борис Борисович", "Сидоров Пётр Ильич"}));
    // Nothing to save on a server; «Сохранить копию» writes a journal file.
    QVERIFY(!p.form->action("FileSave")->isVisible());
    QVERIFY(!p.form->action("FileUpload")->isVisible());
    QCOMPARE(p.form->action("FileSaveAs")->text(), "Сохранить копию...");
    const QString copy = p.files.filePath("копия.db3");
    p.prompter.chooseSaveFile(copy);
    p.trigger("FileSaveAs");
    QVERIFY2(QFile::exists(copy), qPrintable(p.prompter.messages().join('\n')));
}

void TestServerWindows::aReadingRoleReadsAndPrintsOnly()
{
    Program p;
    const QString path = p.makeJournal("ИС-42.db3", group, "FIO", 3);
    const QString journal = TestServer::freshJournal("reader");
    {
        JournalFile file(p.prompter);
        QVERIFY(file.openForReading(path));
        // Uploaded with journalUri()'s default role; the window below opens the same journal as
        // Reader.
        JournalCopy::toServer(file.database(), TestServer::journalUri(journal));
    }
    p.start({"gradix", TestServer::journalUri(journal, TestServer::Role::Reader)});
    QVERIFY2(p.form->journal().isOpen(), qPrintable(p.prompter.messages().join('\n')));
    QVERIFY(p.form->journal().isReadOnly());
    QVERIFY(p.form->windowTitle().endsWith(" (только для чтения)"));
    // The properties and every change need the writing role; reading and printing do not.
    for (const char *name : {"FileProperties", "StudentCreate", "StudentDelete", "Action29"})
        QVERIFY2(!p.form->action(name)->isEnabled(), name);
    for (const char *name : {"StudentEdit", "FileSaveAs", "PrintCheckAction", "Action4"})
        QVERIFY2(p.form->action(name)->isEnabled(), name);
    // The card opens to be read, held by no one.
    p.form->mainList()->selectRow(0);
    // Starts false so that the check also fails if the card never opens.
    bool readOnly = false;
    p.dialogs.then([&](QDialog &d) {
        readOnly = static_cast<TStudentsForm &>(d).isReadOnly();
        return int(QDialog::Rejected);
    });
    p.trigger("StudentEdit");
    QVERIFY(readOnly);
    // Unlike a card held by another window, this one opens for reading without a question.
    QVERIFY(p.prompter.questions().isEmpty());
}

QTEST_MAIN(TestServerWindows)
#include "test_server_windows.moc"
