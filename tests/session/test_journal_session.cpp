#include "ScratchJournal.h"

#include "core/ScriptedPrompter.h"
#include "journal/JournalFile.h"
#include "journal/JournalProperties.h"
#include "journal/JournalStore.h"
#include "session/JournalStores.h"
#include "server/ServerJournal.h"
#include "session/JournalSession.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// A scratch journal of a kind the program opens, its connection closed.
struct GroupJournal : ScratchJournal {
    GroupJournal()
    {
        q->exec("delete from properties");
        q->exec("insert into properties (template_name, uz_name, listtype) values ('', '', 2)");
        q.reset();
        db.reset();
    }
};
} // namespace

class TestJournalSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void factoryPicksTheStoreByName_data();
    void factoryPicksTheStoreByName();
    void serverAddressIsRefusedWithoutItsPassword();
    void openingRaisesTheSessionSignals();
    void serverAddressKeepsTheOpenJournal();
    void listOrderIsWrittenAndAnnounced();
    void cardsWrittenAreAnnounced();
    void closingAsksAboutChangesAndAnnounces();
};

void TestJournalSession::factoryPicksTheStoreByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("server");
    QTest::newRow("file") << "/tmp/группа.db3" << false;
    QTest::newRow("relative file") << "группа.db3" << false;
    QTest::newRow("server") << "postgresql://host/college?journal=g1" << true;
    QTest::newRow("server, capitals, spaces") << "  PostgreSQL://host/college" << true;
    QTest::newRow("file named like a scheme") << "postgresql.db3" << false;
}

void TestJournalSession::factoryPicksTheStoreByName()
{
    QFETCH(QString, name);
    QFETCH(bool, server);
    ScriptedPrompter prompter;
    QString error;
    const std::unique_ptr<JournalStore> store = JournalStores::create(name, prompter, &error);
    QCOMPARE(JournalStores::isServerName(name), server);
    QVERIFY(error.isEmpty());
    if (server) {
        QVERIFY(qobject_cast<ServerJournal *>(store.get()));
        QVERIFY(!store->isOpen());
        QVERIFY(!store->hasWorkingCopy());
    } else {
        QVERIFY(qobject_cast<JournalFile *>(store.get()));
        QVERIFY(!store->isOpen());
        QVERIFY(store->hasWorkingCopy());
        QVERIFY(error.isEmpty());
    }
}

void TestJournalSession::serverAddressIsRefusedWithoutItsPassword()
{
    ScriptedPrompter prompter;
    QVERIFY(!JournalStores::open("postgresql://clerk:secret@db.college.invalid/journals?connect_timeout=2", prompter,
                                 JournalStores::Access::Reading));
    QCOMPARE(prompter.messages().size(), 1);
    const QString text = prompter.messages().first();
    QVERIFY2(text.contains("Журнал на сервере «postgresql://clerk@db.college.invalid/journals?connect_timeout=2» не открыт"),
             qPrintable(text));
    QVERIFY(!text.contains("secret"));
}

void TestJournalSession::openingRaisesTheSessionSignals()
{
    GroupJournal journal;
    ScriptedPrompter prompter;
    JournalSession session(prompter);
    QSignalSpy opened(&session, &JournalSession::journalOpened);
    QSignalSpy caption(&session, &JournalSession::captionChanged);
    QSignalSpy templ(&session, &JournalSession::templateChanged);
    QVERIFY2(session.open(journal.path), qPrintable(prompter.messages().join("|")));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(templ.size(), 1);
    QVERIFY(!caption.isEmpty());
    QVERIFY(caption.last().first().toString().contains("journal.db3"));
    QVERIFY(session.isOpen());
    QCOMPARE(session.journal().name(), journal.path);
    QCOMPARE(session.listStatement(), QString("select * from students"));
    QVERIFY(!session.fieldTypeMap().isEmpty());
}

void TestJournalSession::serverAddressKeepsTheOpenJournal()
{
    GroupJournal journal;
    ScriptedPrompter prompter;
    JournalSession session(prompter);
    QVERIFY(session.open(journal.path));
    QSignalSpy closed(&session, &JournalSession::journalClosed);
    QVERIFY(!session.open("postgresql://host/college"));
    QCOMPARE(prompter.messages().size(), 1);
    QVERIFY(prompter.questions().isEmpty());
    QCOMPARE(closed.size(), 0);
    QVERIFY(session.isOpen());
    QVERIFY(session.journalFile());
}

void TestJournalSession::listOrderIsWrittenAndAnnounced()
{
    GroupJournal journal;
    ScriptedPrompter prompter;
    JournalSession session(prompter);
    QVERIFY(session.open(journal.path));
    QSignalSpy order(&session, &JournalSession::listOrderChanged);
    QSignalSpy templ(&session, &JournalSession::templateChanged);
    QVERIFY(session.orderListBy(1));
    QCOMPARE(order.size(), 1);
    // The properties were written, so the journal's template is read again.
    QCOMPARE(templ.size(), 1);
    QCOMPARE(session.listStatement(), QString("select * from students order by FIO"));
    session.journal().reloadProperties();
    QCOMPARE(session.journal().properties().GetValue(JournalProperties::sort), QString("FIO"));
}

void TestJournalSession::cardsWrittenAreAnnounced()
{
    ScriptedPrompter prompter;
    JournalSession session(prompter);
    QSignalSpy saved(&session, &JournalSession::cardsSaved);
    QSignalSpy elsewhere(&session, &JournalSession::cardsChanged);
    session.cardsWritten({7, 9});
    Q_EMIT session.journal().cardsChangedElsewhere({3});
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().first().value<QList<qint64>>(), (QList<qint64>{7, 9}));
    QCOMPARE(elsewhere.size(), 1);
    QCOMPARE(elsewhere.first().first().value<QList<qint64>>(), (QList<qint64>{3}));
}

void TestJournalSession::closingAsksAboutChangesAndAnnounces()
{
    GroupJournal journal;
    ScriptedPrompter prompter;
    JournalSession session(prompter);
    QVERIFY(session.open(journal.path));
    session.journal().workQuery().exec("update properties set uz_name = 'Колледж'");
    QSignalSpy closed(&session, &JournalSession::journalClosed);
    // Another journal in its place: the changes are asked about first; Отмена keeps it.
    prompter.answer(QMessageBox::Cancel);
    QVERIFY(!session.open(journal.path));
    QCOMPARE(prompter.questions().size(), 1);
    QVERIFY(prompter.questions().first().text.startsWith("Сохранить файл"));
    QCOMPARE(closed.size(), 0);
    QVERIFY(session.isOpen());
    prompter.answer(QMessageBox::No);
    QVERIFY(session.journal().close());
    QCOMPARE(closed.size(), 1);
}

QTEST_MAIN(TestJournalSession)
#include "test_journal_session.moc"
