/*
 * Checks that ChangeListener turns PostgreSQL notices on the gradix_changes channel into
 * cardsChanged signals for its own journal. The signal carries a list of card numbers, and an
 * empty list means that anything may have changed. Notices arrive asynchronously, so each test
 * creates its QSignalSpy before causing a change and then waits in the event loop with a time
 * limit.
 */
#include "TestServer.h"

#include "server/ChangeListener.h"

#include <QSignalSpy>
#include <QtTest>

// The notices of other connections' changes, through the test server.
class TestChangeListener : public QObject {
    Q_OBJECT
private slots:
    void init() { GRADIX_NEED_TEST_SERVER(); }

    void othersChangesArriveGathered();
    void ownAndOtherJournalsChangesAreNotTold();
    void aLostConnectionComesBackAndSaysAnythingChanged();
    void anUnreachableServerIsSaid();
};

namespace {
// Sends a notice by hand, so no card has to be written. ChangeListener::payload() builds the text,
// which keeps sender and listener agreed on its form. Outside a transaction the notice goes out at
// once, inside one at the commit.
bool notify(PGconn *connection, const QString &journal, qint64 card)
{
    return TestServer::exec(connection, "select pg_notify('gradix_changes', '" +
                                            ChangeListener::payload(journal, card) + "')");
}
} // namespace

void TestChangeListener::othersChangesArriveGathered()
{
    const QString journal = TestServer::freshJournal();
    ChangeListener listener(TestServer::uri(), journal);
    QString error;
    QVERIFY2(listener.start(&error), qPrintable(error));
    QVERIFY(listener.isListening());
    QSignalSpy changed(&listener, &ChangeListener::cardsChanged);

    PgConnection other = TestServer::connect();
    // One transaction: its notices arrive together at its commit.
    QVERIFY(TestServer::exec(other.get(), "begin"));
    QVERIFY(notify(other.get(), journal, 5));
    QVERIFY(notify(other.get(), journal, 7));
    QVERIFY(notify(other.get(), journal, 5));
    QVERIFY(TestServer::exec(other.get(), "commit"));
    QVERIFY(changed.wait(5000));
    // Three notices, 5, 7 and 5, give one signal with each card once.
    QCOMPARE(changed.at(0).at(0).value<QList<qint64>>(), (QList<qint64>{5, 7}));

    // A notice without a card number: read everything again.
    QVERIFY(TestServer::exec(other.get(), "select pg_notify('gradix_changes', '" + journal.toUtf8() + ":')"));
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.at(1).at(0).value<QList<qint64>>(), QList<qint64>());
}

void TestChangeListener::ownAndOtherJournalsChangesAreNotTold()
{
    const QString journal = TestServer::freshJournal();
    ChangeListener listener(TestServer::uri(TestServer::Role::Reader), journal);
    QVERIFY(listener.start());
    QSignalSpy changed(&listener, &ChangeListener::cardsChanged);
    PgConnection mine = TestServer::connect();
    PgConnection other = TestServer::connect();
    // A notice carries the process id of the backend that sent it, so the program's own writing
    // connection can be recognised by that number.
    listener.ignoreBackend(PQbackendPID(mine.get()));

    QVERIFY(notify(mine.get(), journal, 1));
    // The journal name must match whole: this one only begins with it and the next only ends with
    // it.
    QVERIFY(notify(other.get(), journal + "x", 2));
    QVERIFY(notify(other.get(), "x" + journal, 3));
    QVERIFY(notify(other.get(), journal, 4));
    // Notices arrive in commit order: once card 4 is told, the others would have been.
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QList<qint64>>(), QList<qint64>{4});
}

void TestChangeListener::aLostConnectionComesBackAndSaysAnythingChanged()
{
    const QString journal = TestServer::freshJournal();
    ChangeListener listener(TestServer::uri(), journal);
    QVERIFY(listener.start());
    QSignalSpy lost(&listener, &ChangeListener::connectionLost);
    QSignalSpy changed(&listener, &ChangeListener::cardsChanged);
    const int pid = listener.backendPid();
    QVERIFY(pid > 0);
    PgConnection admin = TestServer::connect(TestServer::Role::Admin);
    QVERIFY(TestServer::exec(admin.get(), "select pg_terminate_backend(" + QByteArray::number(pid) + ")"));
    QVERIFY(lost.wait(5000));
    QVERIFY(!lost.at(0).at(0).toString().isEmpty());
    QVERIFY(changed.wait(15000));
    // Notices sent while the connection was down are lost for good, so after reconnecting the
    // listener can only report that anything may have changed, as an empty list.
    QCOMPARE(changed.at(0).at(0).value<QList<qint64>>(), QList<qint64>());
    QVERIFY(listener.isListening());
    // A different backend process proves that this is a new connection; the notice for card 12
    // then shows that it listens again.
    QVERIFY(listener.backendPid() != pid);

    PgConnection other = TestServer::connect();
    QVERIFY(notify(other.get(), journal, 12));
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.last().at(0).value<QList<qint64>>(), QList<qint64>{12});
}

void TestChangeListener::anUnreachableServerIsSaid()
{
    // libpq takes a host beginning with a slash as the folder of a Unix socket, so this fails
    // without any network wait.
    ChangeListener listener("postgresql:///gradix?host=/nonexistent-gradix-folder", QStringLiteral("j"));
    QString error;
    QVERIFY(!listener.start(&error));
    QVERIFY(!listener.isListening());
    QVERIFY2(error.contains("nonexistent-gradix-folder"), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestChangeListener)
#include "test_change_listener.moc"
