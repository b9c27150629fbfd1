/*
 * Runs the show command on journals made for each test and checks the text it prints, card by
 * card, as name=value lines under a heading with the card's number. One journal comes from the
 * old-format fixture, the other is a copy of the template filled through CardStore, so both
 * reading paths are covered. Each test works in its own temporary directory, which also serves as
 * TMPDIR while it runs.
 */
#include "cli/CliRun.h"
#include "journal/JournalFixtures.h"

#include "cards/CardStore.h"
#include "core/InstallFolder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace JournalFixtures;

class TestShowCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showsEveryCardOfAnOldJournal();
    void showsOneSavedCard();
    void wrongArguments();

private:
    // Valid only after init(), which creates the directory behind dir_.
    QString path(const QString &name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray oldTmpDir_;
};

void TestShowCommand::init()
{
    InstallFolder::setPath(GRADIX_BIN_DIR);
    // Assigning a new directory destroys the previous one and removes its files, so no journal
    // leaks from one test into the next.
    dir_ = std::make_unique<QTemporaryDir>();
    QDir(dir_->path()).mkdir("tmp");
    oldTmpDir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", path("tmp").toUtf8());
}

void TestShowCommand::cleanup()
{
    qputenv("TMPDIR", oldTmpDir_);
}

void TestShowCommand::showsEveryCardOfAnOldJournal()
{
    create(path("old.db3"), oldJournal());
    // Compared again at the end: showing an old journal must leave its file unchanged byte for
    // byte.
    const QByteArray before = bytes(path("old.db3"));
    const CliRun r = CliRun::of({"show", path("old.db3")});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QVERIFY(r.out.contains("Выпускников: 2\n"));

    // Takes what follows the heading of card 5 up to the first blank line, so a field of card 9
    // cannot satisfy the checks below.
    const QString first = r.out.section("[Карточка 5]\n", 1).section("\n\n", 0, 0);
    const QStringList lines = first.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QString("BirthDayEdit=01.01.1900"));
    QVERIFY(lines.contains("FIOEdit=Иванов \"Иван\" О'Нил"));
    QVERIFY(lines.contains("VidDateEdit=25.06.2011"));
    QVERIFY(lines.contains("KvalifyLevelEdit=базового уровня"));
    QVERIFY(lines.contains("KursCount=0"));
    QVERIFY(lines.contains("DiscCount=1"));
    QVERIFY(lines.contains("Disc_1_1=Математика"));
    QVERIFY(lines.contains("Disc_1_2=3"));
    QVERIFY(lines.contains("FacDisc_1_5=6"));
    QVERIFY(lines.contains("Pract_1_1=Учебная"));
    QVERIFY(lines.contains("Pract_1_3=0"));
    // Student fields come first, in the editor's order, then the lists.
    QVERIFY(lines.indexOf("DiplomOEdit=") < lines.indexOf("KursCount=0"));
    QVERIFY(lines.indexOf("KursCount=0") < lines.indexOf("DiscCount=1"));
    QVERIFY(r.out.contains("[Карточка 9]\n"));
    QCOMPARE(bytes(path("old.db3")), before);
}

void TestShowCommand::showsOneSavedCard()
{
    QFile::copy(GRADIX_BIN_DIR "/template.db3", path("j.db3"));
    // QFile::copy carries permissions over, so a read-only template would give a copy that cannot
    // be opened for writing.
    QFile::setPermissions(path("j.db3"), QFile::ReadOwner | QFile::WriteOwner);
    QString id;
    {
        // The enclosing block closes this connection before the command opens the same file.
        SQLite::Database db(path("j.db3").toStdString(), SQLite::OPEN_READWRITE);
        TGradixZQuery q(db);
        q.exec("delete from properties");
        q.exec("insert into properties (template_name, uz_name, listtype) values ('', '', 3)");
        TSettings card;
        for (const char *key : {"FIOEdit", "DFIOEdit", "DiplomSNEdit", "VKRMemo", "GakMemo", "DocMemo", "DocNEdit",
                                "SchoolMemo", "UzPMemo", "UzEMemo", "KvalifyEdit", "SpecialnostEdit",
                                "SpecializyEdit", "PrikazNumEdit"})
            card.SetValue(key, QString(key) + " текст");
        // Replaces the filler set in the loop with a two-line text, to see how a line break is
        // printed.
        card.SetValue("VKRMemo", "строка 1\nстрока 2");
        card.SetValue("PractCount", "1");
        card.SetValue("Pract_1_1", "Преддипломная");
        card.SetValue("Pract_1_3", "1,5");
        card.SetValue("DiscCount", "1");
        card.SetValue("Disc_1_1", "Право");
        card.SetValue("Disc_1_2", "2,5");
        CardStore store(q);
        // Saved twice so that the journal holds two cards; the count of 1 below then proves that
        // --card selects.
        store.SaveCard({}, card);
        id = store.SaveCard({}, card);
    }
    const CliRun r = CliRun::of({"show", path("j.db3"), "--card", id});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.contains("Выпускников: 1\n"));
    QVERIFY(r.out.contains(QString("[Карточка %1]\n").arg(id)));
    // The line break is printed as #010, its decimal character code, which keeps each field on one
    // line.
    QVERIFY(r.out.contains("VKRMemo=строка 1#010строка 2\n"));
    QVERIFY(r.out.contains("Pract_1_3=1,5\n"));
    QVERIFY(r.out.contains("Disc_1_2=2,5\n"));

    // The arguments are well formed but no such card exists: code 1, not 2, and the message
    // repeats the number.
    const CliRun missing = CliRun::of({"show", path("j.db3"), "--card", "777"});
    QCOMPARE(missing.code, 1);
    QVERIFY(missing.err.contains("777"));
}

void TestShowCommand::wrongArguments()
{
    QCOMPARE(CliRun::of({"show"}).code, 2);
    // Neither file was made by this test, yet the code is 2: the number of arguments is judged
    // before a journal is opened.
    QCOMPARE(CliRun::of({"show", "a.db3", "b.db3"}).code, 2);
    const CliRun r = CliRun::of({"show", path("нет.db3")});
    QCOMPARE(r.code, 1);
    QVERIFY(!r.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestShowCommand)
#include "test_show_command.moc"
