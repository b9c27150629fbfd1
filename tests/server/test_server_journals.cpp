// Journals on the test server through gradix-cli and the server store: copies both
// ways, many programs writing one journal at once, card versions, read-only roles and
// the messages of what goes wrong.
#include "TestServer.h"
#include "cli/CliRun.h"
#include "printing/PrintJournal.h"

#include "cards/CardStore.h"
#include "cli/CliPrompter.h"
#include "core/InstallFolder.h"
#include "core/Windows1251.h"
#include "journal/JournalError.h"
#include "journal/TGradixZQuery.h"
#include "server/ServerJournal.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The tests drive journals in two ways: through gradix-cli, checking exit codes and messages, or
// through ServerJournal objects in this process, where two objects play two programs. Files live
// in a temporary folder of each test, and server journals get fresh names, so nothing has to be
// removed from the server between tests.
class TestServerJournals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void copiesToTheServerAndBackShowTheSame();
    void copyNeverWritesOverATarget();
    void copyToAFileNamesTextTheFileCannotHold();
    void twentyImportsAtOnceKeepEveryCard();
    void twentySetsAtOnceLoseNothing();
    void aWriteOverANewerVersionIsRefused();
    void aHeldCardIsRefusedToAnotherEditor();
    void aReadingRoleOpensReadOnly();
    void journalsListsTheServersJournals();
    void newMakesAnEmptyServerJournal();
    void failuresAreSaid_data();
    void failuresAreSaid();

private:
    // Usable only after init() has made dir_.
    QString path(const QString &name) const { return dir_->filePath(name); }
    // A fresh server journal copied from a journal file of `cards` graduates.
    QString serverJournal(int cards, TestServer::Role role = TestServer::Role::Writer);
    // Runs gradix-cli processes at once; their exit codes and error texts.
    QList<std::pair<int, QString>> runAtOnce(const QList<QStringList> &commands);
    // "a\nb\nc" gives "b\nc", and a text of one line gives an empty string.
    static QString withoutFirstLine(const QString &text) { return text.section(u'\n', 1); }

    // Replaced by init() for each test; the assignment destroys the previous folder object and
    // with it that test's files.
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray oldTmpDir_;
    // The bare name of the journal serverJournal() made last, for tests that look for it in
    // messages and listings.
    QString lastJournal_;
};

void TestServerJournals::initTestCase()
{
    // The same folder from which runAtOnce() starts gradix-cli.
    InstallFolder::setPath(GRADIX_BIN_DIR);
}

void TestServerJournals::init()
{
    GRADIX_NEED_TEST_SERVER();
    dir_ = std::make_unique<QTemporaryDir>();
    QDir(dir_->path()).mkdir("tmp");
    oldTmpDir_ = qgetenv("TMPDIR");
    // Temporary files that follow TMPDIR now land in the test's folder and go with it. Child
    // processes inherit the setting, and cleanup() puts the old value back.
    qputenv("TMPDIR", path("tmp").toUtf8());
}

void TestServerJournals::cleanup()
{
    qputenv("TMPDIR", oldTmpDir_);
}

// The copy is always made with the writer's URI, because a reader could not create the journal;
// the role only shapes the URI returned. An empty result means the source file could not be made.
// A failed copy gives just a warning, and the caller's next step on the journal then fails.
QString TestServerJournals::serverJournal(int cards, TestServer::Role role)
{
    const QString file = path(QStringLiteral("source-%1.db3").arg(cards));
    // The file name carries the card count, so a second call with the same count in one test
    // reuses the file and copies it to another journal.
    if (!QFileInfo::exists(file) && !PrintJournal::create(file, cards, 3))
        return {};
    lastJournal_ = TestServer::freshJournal("j");
    const CliRun r = CliRun::of({"copy", file, TestServer::journalUri(lastJournal_)});
    if (r.code != 0)
        qWarning("%s", qPrintable(r.err));
    return TestServer::journalUri(lastJournal_, role);
}

// Starts every process before waiting for the first, so that they really overlap. The results keep
// the order of the commands, which lets a caller match result i to command i.
QList<std::pair<int, QString>> TestServerJournals::runAtOnce(const QList<QStringList> &commands)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QStringList &args : commands) {
        // QProcess can be neither copied nor moved, so the vector holds pointers.
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(GRADIX_BIN_DIR "/gradix-cli", args);
        processes.push_back(std::move(p));
    }
    QList<std::pair<int, QString>> results;
    for (auto &p : processes) {
        p->waitForFinished(60000);
        // A crashed process is reported as -1, so it counts neither as success nor as an ordinary
        // refusal with code 1.
        results.append({p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                        QString::fromUtf8(p->readAllStandardError())});
    }
    return results;
}

void TestServerJournals::copiesToTheServerAndBackShowTheSame()
{
    const QString file = path("группа.db3");
    QVERIFY(PrintJournal::create(file, 3, 5));
    const QString uri = TestServer::journalUri(TestServer::freshJournal("copy"));
    CliRun r = CliRun::of({"copy", file, uri});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.contains("Карточек: 3"));
    r = CliRun::of({"copy", uri, path("обратно.db3")});
    QVERIFY2(r.code == 0, qPrintable(r.err));

    const CliRun fromFile = CliRun::of({"show", file});
    const CliRun fromServer = CliRun::of({"show", uri});
    const CliRun fromCopy = CliRun::of({"show", path("обратно.db3")});
    QVERIFY2(fromServer.code == 0, qPrintable(fromServer.err));
    QVERIFY(fromFile.out.contains("Выпускников: 3"));
    QVERIFY(fromFile.out.contains("Disc_3_1="));
    // The journal goes from file to server to file, and all three places must show the same text
    // apart from the first line.
    QCOMPARE(withoutFirstLine(fromServer.out), withoutFirstLine(fromFile.out));
    QCOMPARE(withoutFirstLine(fromCopy.out), withoutFirstLine(fromFile.out));

    // The copy is a journal file as ever: Windows-1251 text, the id counter kept.
    SQLite::Database db(path("обратно.db3").toStdString(), SQLite::OPEN_READONLY);
    TGradixZQuery q(db);
    // SQLite keeps the highest id ever given to an AUTOINCREMENT table here. Without it, a journal
    // whose last card was deleted could give the same number to a new card after copying.
    q.open("select seq from sqlite_sequence where name='students'");
    QCOMPARE(q.text(0), QString("3"));
    q.close();
    // hex() returns the stored bytes themselves, so the check sees the encoding in the file and
    // not text already decoded. Only the start is compared, since the surname is just the
    // beginning of FIO.
    q.open("select hex(FIO) from students order by id");
    const QString surname = QString::fromUtf8(PrintJournal::surnames[0]);
    QVERIFY(q.text(0).startsWith(QString::fromLatin1(Windows1251::encode(surname).toHex().toUpper())));
    q.close();
}

void TestServerJournals::copyNeverWritesOverATarget()
{
    const QString uri = serverJournal(1);
    QVERIFY(!uri.isEmpty());
    // serverJournal(1) left source-1.db3 behind, so this repeats the very copy that has just
    // succeeded, now onto a taken name.
    CliRun r = CliRun::of({"copy", path("source-1.db3"), uri});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("На сервере уже есть журнал «%1»").arg(lastJournal_)), qPrintable(r.err));

    QFile existing(path("есть.db3"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // The content is not a journal, so the refusal must rest on the file being there, and the
    // bytes are compared afterwards to show it was not touched.
    existing.write("не журнал");
    existing.close();
    r = CliRun::of({"copy", uri, path("есть.db3")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("уже есть: копия журнала не записана поверх него"), qPrintable(r.err));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("не журнал"));
}

void TestServerJournals::copyToAFileNamesTextTheFileCannotHold()
{
    const QString uri = serverJournal(2);
    // The server accepts these letters, but Windows-1251 has no ë or ü, so the trouble appears
    // only when the journal is copied to a file.
    CliRun r = CliRun::of({"set", uri, "--card", "2", "FIOEdit=Zoë Müller"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = CliRun::of({"copy", uri, path("копия.db3")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("карточка № 2, поле FIO: «ë», «ü» в «Zoë Müller» (замена: «Zoe Muller»)"), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(path("копия.db3")));
    // The failed copy must leave no working file either; QDir::Hidden includes names that begin
    // with a dot.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).filter("gradix-copy"), QStringList());
}

void TestServerJournals::twentyImportsAtOnceKeepEveryCard()
{
    const QString uri = serverJournal(0);
    QList<QStringList> commands;
    for (int i = 0; i < 20; ++i) {
        const QString csv = path(QStringLiteral("list%1.csv").arg(i));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One line for each file, in Windows-1251 and ending in CRLF; the number in the surname
        // tells later whose card survived.
        f.write(Windows1251::encode(QStringLiteral("Выпускник%1 Иван Иванович;М;01.02.1990\r\n").arg(i)));
        f.close();
        commands << QStringList{"import-csv", uri, csv};
    }
    const auto results = runAtOnce(commands);
    // Every import must succeed: each adds a new card, so there is no older version to conflict
    // with, unlike the simultaneous sets in the next test.
    for (const auto &[code, err] : results)
        QVERIFY2(code == 0, qPrintable(err));
    const CliRun shown = CliRun::of({"show", uri});
    // The line end in the pattern keeps 20 from matching a longer number. Below, the space after
    // the surname does the same, so that Выпускник1 is not found in Выпускник10.
    QVERIFY(shown.out.contains("Выпускников: 20\n"));
    for (int i = 0; i < 20; ++i)
        QVERIFY2(shown.out.contains(QStringLiteral("FIOEdit=Выпускник%1 Иван Иванович\n").arg(i)), qPrintable(QString::number(i)));
}

void TestServerJournals::twentySetsAtOnceLoseNothing()
{
    const QString uri = serverJournal(3);
    const QString before = CliRun::of({"show", uri}).out;
    QList<QStringList> commands;
    // Twenty writers share three cards: i = 0, 3, ... 18 go to card 1, i = 1, 4, ... 19 to card 2
    // and i = 2, 5, ... 17 to card 3. Each writes its own i into both fields, so a mix of two
    // writers would show as two different numbers.
    for (int i = 0; i < 20; ++i)
        commands << QStringList{"set", uri, "--card", QString::number(i % 3 + 1),
                                QStringLiteral("DiplomSNEdit=СН %1").arg(i), QStringLiteral("DiplomRegNumEdit=%1").arg(i)};
    const auto results = runAtOnce(commands);
    QSet<int> applied;
    for (int i = 0; i < results.size(); ++i) {
        const auto &[code, err] = results.at(i);
        // A writer may lose the race, but it must be told so: any failure other than the
        // newer-version message fails the test.
        if (code == 0)
            applied << i;
        else
            QVERIFY2(code == 1 && err.contains("изменил другой пользователь после того, как вы её открыли"), qPrintable(err));
    }
    const QString after = CliRun::of({"show", uri}).out;
    for (int card = 1; card <= 3; ++card) {
        // Cuts out one card: the text after its heading up to the next blank line.
        const QString shown = after.section(QStringLiteral("[Карточка %1]\n").arg(card), 1).section("\n\n", 0, 0);
        const QRegularExpressionMatch sn = QRegularExpression("DiplomSNEdit=СН (\\d+)\n").match(shown);
        const QRegularExpressionMatch reg = QRegularExpression("DiplomRegNumEdit=(\\d+)\n").match(shown);
        QVERIFY2(sn.hasMatch() && reg.hasMatch(), qPrintable(shown));
        // Both fields from one writer, and that writer was told its change was written.
        QCOMPARE(sn.captured(1), reg.captured(1));
        QVERIFY(applied.contains(sn.captured(1).toInt()));
        // The number must belong to a writer of this card: 7, for example, can stand only on card
        // 2, since 7 % 3 + 1 = 2.
        QCOMPARE(sn.captured(1).toInt() % 3 + 1, card);
        // The lists went through whole: as many rows as before, none twice.
        const QString old = before.section(QStringLiteral("[Карточка %1]\n").arg(card), 1).section("\n\n", 0, 0);
        for (const char *count : {"DiscCount=", "PractCount=", "PrimCount="}) {
            const QRegularExpression line(QStringLiteral("%1\\d+\n").arg(count));
            QCOMPARE(line.match(shown).captured(0), line.match(old).captured(0));
        }
    }
    // Each of the three cards was shown above to carry the number of a successful writer, so fewer
    // than three successes cannot be right.
    QVERIFY(applied.size() >= 3);
    qInfo("%lld of 20 changes written, the others refused as over a newer version", qlonglong(applied.size()));
}

void TestServerJournals::aWriteOverANewerVersionIsRefused()
{
    const QString uri = serverJournal(2);
    CliPrompter prompter(*new QTextStream(stderr));
    ServerJournal mine(prompter), theirs(prompter);
    QVERIFY(mine.openFile(uri));
    QVERIFY(theirs.openFile(uri));
    QVERIFY(!mine.isReadOnly());

    // The version is read before the card. In the other order, a change made between the two reads
    // would give old data a new version, and the write would pass over that change unnoticed.
    const qint64 seen = mine.cardVersion("1");
    QVERIFY(seen > 0);
    TSettings card = CardStore(mine.workQuery()).LoadCard("1");
    const QString fio = card.GetValue("FIOEdit");

    const qint64 theirSeen = theirs.cardVersion("1");
    TSettings theirCard = CardStore(theirs.workQuery()).LoadCard("1");
    theirCard.SetValue("DiplomSNEdit", "их");
    // The caller passes the version it saw and a function that does the saving; writeCard()
    // decides whether the save may stand.
    theirs.writeCard("1", theirSeen, [&] { CardStore(theirs.workQuery()).SaveCard("1", theirCard); });
    QVERIFY(theirs.cardVersion("1") > theirSeen);

    card.SetValue("DiplomSNEdit", "мои");
    try {
        mine.writeCard("1", seen, [&] { CardStore(mine.workQuery()).SaveCard("1", card); });
        QFAIL("a write over a newer version went through");
    } catch (const JournalError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("Карточку «%1» (№ 1) изменил другой пользователь").arg(fio)),
                 qPrintable(e.text()));
    }
    // The refused write left nothing behind: the other user's value is still there.
    QCOMPARE(CardStore(mine.workQuery()).LoadCard("1").GetValue("DiplomSNEdit"), QString("их"));

    // Read again, the change goes through; a new card needs no version.
    const qint64 now = mine.cardVersion("1");
    // The same card object is saved with the fresh version, so its values now replace the other
    // user's.
    mine.writeCard("1", now, [&] { CardStore(mine.workQuery()).SaveCard("1", card); });
    QCOMPARE(CardStore(theirs.workQuery()).LoadCard("1").GetValue("DiplomSNEdit"), QString("мои"));
    QString added;
    // An empty id with version 0 stands for a new card. SaveCard returns the number it gave, and
    // the lambda passes it out through added; after two cards it is 3.
    mine.writeCard({}, 0, [&] { added = CardStore(mine.workQuery()).SaveCard({}, card); });
    QCOMPARE(added, QString("3"));
    QVERIFY(mine.cardVersion(added) > 0);

    // A card someone deleted is said so.
    theirs.writeAll([&] { CardStore(theirs.workQuery()).DeleteCard("2"); });
    try {
        // The function does nothing, so the refusal can come only from writeCard() finding the
        // card gone.
        mine.writeCard("2", 1, [] {});
        QFAIL("a write over a deleted card went through");
    } catch (const JournalError &e) {
        QVERIFY2(e.text().contains("Карточку № 2 удалил другой пользователь"), qPrintable(e.text()));
    }
}

void TestServerJournals::aHeldCardIsRefusedToAnotherEditor()
{
    const QString uri = serverJournal(2);
    CliPrompter prompter(*new QTextStream(stderr));
    ServerJournal mine(prompter), theirs(prompter);
    QVERIFY(mine.openFile(uri));
    QVERIFY(theirs.openFile(uri));
    // holdCard() returns an empty string when the hold is granted and the message for the user
    // when it is not.
    QCOMPARE(mine.holdCard(1, "Иванов Иван"), QString());
    QCOMPARE(mine.holdCard(1, "Иванов Иван"), QString()); // held already: no change
    const QString refused = theirs.holdCard(1, "Иванов Иван");
    // Only the beginning is compared, because the user and computer after it depend on the machine
    // running the test.
    QVERIFY2(refused.startsWith("Карточку «Иванов Иван» редактирует пользователь «"), qPrintable(refused));
    QCOMPARE(theirs.holdCard(2, "Петров Пётр"), QString());
    mine.releaseCard(1);
    QCOMPARE(theirs.holdCard(1, "Иванов Иван"), QString());
    // A closed program holds nothing.
    theirs.CloseJournal(false);
    // Card 2 was held by the other journal until it closed; it was never released by name.
    QCOMPARE(mine.holdCard(2, "Петров Пётр"), QString());
}

void TestServerJournals::aReadingRoleOpensReadOnly()
{
    const QString uri = serverJournal(1, TestServer::Role::Reader);
    CliPrompter prompter(*new QTextStream(stderr));
    ServerJournal journal(prompter);
    QVERIFY(journal.openFile(uri));
    QVERIFY(journal.isReadOnly());
    QVERIFY(journal.caption().endsWith(" (только для чтения)"));
    try {
        // Reading the version is allowed to this role, so the exception comes from the write.
        journal.writeCard("1", journal.cardVersion("1"), [] {});
        QFAIL("a read-only journal took a write");
    } catch (const JournalError &e) {
        QVERIFY2(e.text().contains("открыт только для чтения"), qPrintable(e.text()));
    }
    // Past the store's own check, the server refuses too.
    QVERIFY_THROWS_EXCEPTION(JournalError, journal.workQuery().exec("delete from notes"));

    const CliRun r = CliRun::of({"set", uri, "--card", "1", "DiplomSNEdit=x"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("открыт только для чтения"), qPrintable(r.err));
    QVERIFY(CliRun::of({"show", uri}).out.contains("Выпускников: 1\n"));
}

void TestServerJournals::journalsListsTheServersJournals()
{
    const QString uri = serverJournal(1);
    CliPrompter prompter(*new QTextStream(stderr));
    ServerJournal open(prompter);
    // Kept open while the command runs, because the expected line says by whom the journal is
    // open.
    QVERIFY(open.openFile(uri));
    const CliRun r = CliRun::of({"journals", QString::fromUtf8(TestServer::uri())});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Takes the rest of the line that follows the journal's name. The tab in the separator keeps a
    // longer name with the same beginning from matching.
    const QString line = r.out.section(lastJournal_ + u'\t', 1).section(u'\n', 0, 0);
    QVERIFY2(line.startsWith("вид 2 (Журнал группы СПО (академические справки))\tгод 2012\tоткрыт: пользователь «"),
             qPrintable(r.out));
}

void TestServerJournals::newMakesAnEmptyServerJournal()
{
    const QString uri = TestServer::journalUri(TestServer::freshJournal("new"));
    CliRun r = CliRun::of({"new", uri, "--kind", "3", "--set", "uz_name=ГБПОУ «Колледж»"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.startsWith("Журнал создан: " + uri + "\nВид журнала: 3"));
    r = CliRun::of({"show", uri});
    QVERIFY2(r.out.contains("Вид журнала: 3 (") && r.out.contains("Выпускников: 0\n"), qPrintable(r.out + r.err));
    // The upgrade output lists uz_name, so it shows that the value given to --set was stored on
    // the server.
    r = CliRun::of({"upgrade", uri});
    QVERIFY2(r.code == 0 && r.out.contains("uz_name=ГБПОУ «Колледж»"), qPrintable(r.out + r.err));
}

void TestServerJournals::failuresAreSaid_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said");
    // The rows append "&journal=" and replace "/gradix?", so the test URI has to name the database
    // gradix and already contain a question mark.
    const QString base = QString::fromUtf8(TestServer::uri());
    QTest::newRow("no such journal") << QStringList{"show", base + "&journal=nobody_here"}
                                     << "нет журнала «nobody_here»";
    QTest::newRow("no server there") << QStringList{"show", "postgresql:///gradix?host=/nonexistent&journal=g"}
                                     << "Нет подключения к серверу";
    QTest::newRow("no such database") << QStringList{"journals", QString(base).replace("/gradix?", "/nodb?")}
                                      << "Нет подключения к серверу";
    QTest::newRow("no journal named") << QStringList{"show", base} << "не назван журнал";
    QTest::newRow("bad journal name") << QStringList{"show", base + "&journal=a;b"} << "можно использовать только";
    // The expected message is about the journal: its absence is reported, not the field X.
    QTest::newRow("unknown field") << QStringList{"set", base + "&journal=nobody_here", "--card", "1", "X=1"}
                                   << "нет журнала";
    QTest::newRow("file to file") << QStringList{"copy", "a.db3", "b.db3"} << "Оба журнала - файлы";
}

void TestServerJournals::failuresAreSaid()
{
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    const CliRun r = CliRun::of(args);
    QVERIFY(r.code != 0);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // PostgreSQL begins its own messages with ERROR, so this keeps raw server text out of what the
    // user reads.
    QVERIFY(!r.err.contains("ERROR"));
}

QTEST_GUILESS_MAIN(TestServerJournals)
#include "test_server_journals.moc"
