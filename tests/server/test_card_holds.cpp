/*
 * Checks that a card held for editing through one database connection is refused to others until
 * the holder releases it, is destroyed or loses its connection. A hold belongs to a connection, so
 * rivals in a test each need their own, and a fresh journal name keeps the holds apart from those
 * of other tests. CardHolds works on a borrowed PGconn, so the PgConnection is declared first and
 * outlives it. The last test follows a ClientName into application_name and back, which is how a
 * refusal can tell who has the card.
 */
#include "TestServer.h"

#include "server/CardHolds.h"

#include <QtTest>

// Cards held in an editor, between two connections of the test server.
class TestCardHolds : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before each test function and each data row, so the tests need no server
    // check of their own.
    void init() { GRADIX_NEED_TEST_SERVER(); }

    void aHeldCardIsRefusedNamingWhoHasIt();
    void releaseAndTheEndOfAConnectionFreeTheCard();
    void holdsAreCardAndJournalWise();
    void whoHasAJournalOpen();
    void applicationName_data();
    void applicationName();
};

void TestCardHolds::aHeldCardIsRefusedNamingWhoHasIt()
{
    const QString journal = TestServer::freshJournal();
    // The user and computer named in the refusal below travel in this connection's
    // application_name, so they must be given when it opens.
    PgConnection first = TestServer::connect(TestServer::Role::Writer,
                                             ClientName{"Иванова", "PC-12", {}}.applicationName());
    PgConnection second = TestServer::connect();
    CardHolds mine(first.get(), journal);
    CardHolds theirs(second.get(), journal);

    QVERIFY(mine.hold(5).held);
    QVERIFY(mine.holds(5));
    QVERIFY2(mine.hold(5).held, "holding a held card again is no change");

    // A refusal differs from a failure: held is false in both, but here error is empty and holder
    // is filled, while a dead connection sets error.
    const CardHolds::Attempt attempt = theirs.hold(5);
    QVERIFY(!attempt.held);
    QVERIFY(attempt.error.isEmpty());
    QCOMPARE(attempt.holder.user, QStringLiteral("Иванова"));
    QCOMPARE(attempt.holder.computer, QStringLiteral("PC-12"));
    QCOMPARE(CardHolds::refusal(QStringLiteral("Петров Пётр Петрович"), attempt.holder),
             QStringLiteral("Карточку «Петров Пётр Петрович» редактирует пользователь «Иванова» на компьютере «PC-12»."));
    QVERIFY(!theirs.holds(5));
    QVERIFY(theirs.holderOf(5).has_value());
    QVERIFY2(!mine.holderOf(5).has_value(), "the holder itself is not someone else");

    // A program that is not ours is named by its server role.
    PgConnection plain = TestServer::connect(TestServer::Role::Writer, "psql");
    CardHolds other(plain.get(), journal);
    QVERIFY(other.hold(8).held);
    // The name "psql" does not have the form ClientName writes, so the description falls back to
    // the server role of the connection.
    QCOMPARE(theirs.hold(8).holder.description(), QStringLiteral("пользователь сервера «gradix_writer»"));
}

void TestCardHolds::releaseAndTheEndOfAConnectionFreeTheCard()
{
    const QString journal = TestServer::freshJournal();
    PgConnection first = TestServer::connect();
    PgConnection second = TestServer::connect();
    CardHolds theirs(second.get(), journal);
    {
        // The block destroys this object while its connection stays open, so what frees card 4
        // afterwards is the destructor and not the end of the connection.
        CardHolds mine(first.get(), journal);
        QVERIFY(mine.hold(3).held);
        QVERIFY(mine.hold(4).held);
        mine.release(3);
        QVERIFY(theirs.hold(3).held);
        theirs.release(3);
        // Card 4 is still held, so release(3) gave back that one card and not the whole set.
        QVERIFY(!theirs.hold(4).held);
    }
    QVERIFY2(theirs.hold(4).held, "holds go with their owner");
    theirs.release(4);

    // A program that died: the server ends its connection and its holds with it.
    CardHolds crashed(first.get(), journal);
    QVERIFY(crashed.hold(9).held);
    PgConnection admin = TestServer::connect(TestServer::Role::Admin);
    QVERIFY(TestServer::exec(admin.get(), "select pg_terminate_backend(" + QByteArray::number(PQbackendPID(first.get())) + ")"));
    // pg_terminate_backend only sends the signal, so the hold may outlast the call for a moment
    // and the question is repeated for up to 10 seconds. Asking again after success does no harm,
    // since holding a held card is no change.
    QTRY_VERIFY_WITH_TIMEOUT(theirs.hold(9).held, 10000);

    // Asking over a dead connection is an error, never a hold.
    const CardHolds::Attempt attempt = crashed.hold(10);
    QVERIFY(!attempt.held);
    QVERIFY(!attempt.error.isEmpty());
}

void TestCardHolds::holdsAreCardAndJournalWise()
{
    const QString journal = TestServer::freshJournal();
    PgConnection first = TestServer::connect();
    PgConnection second = TestServer::connect();
    CardHolds mine(first.get(), journal);
    QVERIFY(mine.hold(1).held);
    QVERIFY(CardHolds(second.get(), journal).hold(2).held);
    // Card 1 is still held in the first journal, so the same number is free here only because the
    // journal is part of the lock.
    QVERIFY(CardHolds(second.get(), TestServer::freshJournal()).hold(1).held);
    QVERIFY(CardHolds::journalKey(QStringLiteral("группа_1")) != CardHolds::journalKey(QStringLiteral("группа_2")));
    QCOMPARE(CardHolds::journalKey(QStringLiteral("g")), CardHolds::journalKey(QStringLiteral("g")));
    QVERIFY(!mine.hold(0).held);
    QVERIFY(!mine.hold(0).error.isEmpty());
}

void TestCardHolds::whoHasAJournalOpen()
{
    const QString journal = TestServer::freshJournal();
    PgConnection first = TestServer::connect(TestServer::Role::Writer, ClientName{"Анна", "K1", {}}.applicationName());
    PgConnection second = TestServer::connect(TestServer::Role::Reader, ClientName{"Борис", "K2", {}}.applicationName());
    PgConnection asking = TestServer::connect(TestServer::Role::Reader);
    // Both connections are already open and named, yet nobody is listed: only markOpen() puts a
    // program on the list.
    QVERIFY(CardHolds::openedBy(asking.get(), journal).isEmpty());
    CardHolds a(first.get(), journal);
    CardHolds b(second.get(), journal);
    QVERIFY(a.markOpen());
    // Marking twice must not list the user twice; the expected result has Анна once.
    QVERIFY(a.markOpen());
    QVERIFY(b.markOpen());
    QString error;
    const QList<ClientName> names = CardHolds::openedBy(asking.get(), journal, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList who;
    for (const ClientName &name : names)
        who << name.user + '@' + name.computer;
    who.sort();
    QCOMPARE(who, (QStringList{"Анна@K1", "Борис@K2"}));
    QVERIFY2(b.hold(1).held, "the journal's own lock is no card's");
    QVERIFY(CardHolds::openedBy(asking.get(), TestServer::freshJournal()).isEmpty());
}

void TestCardHolds::applicationName_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("userBack");
    QTest::addColumn<QString>("computerBack");
    QTest::newRow("ascii") << "ivanova" << "PC-12" << "ivanova" << "PC-12";
    QTest::newRow("cyrillic") << "Иванова" << "Кабинет-3" << "Иванова" << "Кабинет-3";
    QTest::newRow("signs") << "a@b:c%" << "x y\t'\"" << "a@b:c%" << "x y\t'\"";
    // Only the longer part is cut: the user keeps 18 letters and PC-12 stays whole. When both are
    // too long, as in the next row, each keeps 10.
    QTest::newRow("too long") << "Константинопольская-Преображенская" << "PC-12" << "Константинопольска" << "PC-12";
    QTest::newRow("both too long") << "Константинопольская-Преображенская" << "Бухгалтерия-приёмная-комиссия"
                                   << "Константин" << "Бухгалтери";
}

void TestCardHolds::applicationName()
{
    QFETCH(QString, user);
    QFETCH(QString, computer);
    QFETCH(QString, userBack);
    QFETCH(QString, computerBack);
    const QByteArray name = ClientName{user, computer, {}}.applicationName();
    // PostgreSQL by default keeps 63 bytes of application_name and replaces characters outside
    // printable ASCII, so a name beyond these bounds would come back changed.
    QVERIFY(name.size() <= 63);
    for (const char c : name)
        QVERIFY2(c >= 0x20 && c < 0x7f, name.constData());
    // What the server keeps is what the program set.
    PgConnection connection = TestServer::connect(TestServer::Role::Reader, name);
    const PgResult result(PQexec(connection.get(), "select current_setting('application_name')"));
    QCOMPARE(QByteArray(PQgetvalue(result.get(), 0, 0)), name);
    const ClientName back = ClientName::fromConnection(name, "gradix_reader");
    QCOMPARE(back.user, userBack);
    QCOMPARE(back.computer, computerBack);
}

QTEST_GUILESS_MAIN(TestCardHolds)
#include "test_card_holds.moc"
