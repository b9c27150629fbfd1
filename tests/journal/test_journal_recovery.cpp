/*
 * Crashes a real process and then recovers what it left behind. The executable has two roles:
 * started normally it runs the tests, and started with GRADIX_TEST_CRASH set it edits a journal
 * and ends abruptly. crash() launches the second role and waits for it, and the test then calls
 * JournalRecovery on the leftovers. Both processes must share one TMPDIR, since the working copy
 * is left there while the journal and its lock lie in the folder above.
 */
#include "JournalFixtures.h"

#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "journal/JournalFile.h"
#include "journal/JournalRecovery.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using namespace JournalFixtures;

namespace {

// Read by main() and crashWhileEditing() in the child and set by crash() in the parent; its value
// is the mode, a "|" and the journal's path.
const char crashVariable[] = "GRADIX_TEST_CRASH";

const char insertCard[] = R"(insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred,
    dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num)
    values (?, '', '', '', '', '', '', '', '', '', '', '', '', ''))";

// The program that crashes: it opens the journal named in the environment, does what
// the mode says and ends at once, as a crash or a power cut would end it.
int crashWhileEditing()
{
    // split() keeps empty parts, so "changed|" still gives two entries, and the empty second one
    // asks for a new journal. The path itself must not contain "|".
    const QStringList job = qEnvironmentVariable(crashVariable).split(u'|');
    const QString mode = job.at(0);
    ScriptedPrompter prompter;
    auto *journal = new JournalFile(prompter); // never deleted: the crash throws nothing away
    if (job.at(1).isEmpty() ? !journal->newJournal() : !journal->openFile(job.at(1)))
        return 2;
    TGradixZQuery &q = journal->workQuery();
    q.exec(QString::fromUtf8(insertCard), {QStringLiteral("Сохранённый")});
    if (mode == "saved") {
        journal->save();
    } else if (mode == "mid-change") {
        q.exec(QString::fromUtf8(insertCard), {QStringLiteral("Несохранённый")});
        // Opens a transaction that is never committed. The insert and the update after it are cut
        // off half way, and SQLite undoes them when the copy is next opened, so neither
        // "Недописанный" nor "Испорченный" may turn up after recovery.
        q.exec(QStringLiteral("begin"));
        q.exec(QString::fromUtf8(insertCard), {QStringLiteral("Недописанный")});
        q.exec(QStringLiteral("update students set FIO='Испорченный'"));
    } else {
        q.exec(QString::fromUtf8(insertCard), {QStringLiteral("Несохранённый")});
    }
    // Ends the process without running destructors or exit handlers, so no cleanup code gets to
    // remove the copy or the lock.
    std::_Exit(3);
}

} // namespace

// Each case has its own folder, with the journal at the top and the temporary files in "tmp", so
// tempFiles() shows exactly what a crash or a recovery has left.
class TestJournalRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void crashedChangesAreOfferedBack_data();
    void crashedChangesAreOfferedBack();
    void declinedCopyIsRemoved();
    void savedOrRunningCopiesAreNotOffered();
    void recoveredNewJournalAsksForAName();
    void journalHeldElsewhereComesBackAsNewJournal();
    void leftoverRollbackJournalIsRemoved();

private:
    QString path(const QString &name) const { return dir_->filePath(name); }
    QString journal(const QString &name);
    // Runs the crashing program on `journal` (empty: a new journal).
    void crash(const QString &mode, const QString &journal);
    // Hidden files are listed too, so that a leftover whose name begins with a dot cannot go
    // unnoticed.
    QStringList tempFiles() const { return QDir(path("tmp")).entryList(QDir::Files | QDir::Hidden); }
    static QStringList names(JournalFile &j);

    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray oldTmpDir_;
};

// The folder is made before TMPDIR is changed, as QTemporaryDir itself reads that variable.
void TestJournalRecovery::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QDir(dir_->path()).mkdir("tmp");
    oldTmpDir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", path("tmp").toUtf8());
    InstallFolder::setPath(GRADIX_BIN_DIR);
}

void TestJournalRecovery::cleanup()
{
    qputenv("TMPDIR", oldTmpDir_);
    InstallFolder::setPath({});
}

QString TestJournalRecovery::journal(const QString &name)
{
    return templateJournal(path(name),
                           {"insert into properties (template_name, uz_name, listtype) values ('Право', 'Колледж', 2)"});
}

// Runs this same executable without arguments; the variable alone turns it into the crashing
// program. The exit code must be 3, because a failed opening would leave nothing to recover and
// make the later checks meaningless.
void TestJournalRecovery::crash(const QString &mode, const QString &journal)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(crashVariable), mode + u'|' + journal);
    env.insert("TMPDIR", path("tmp"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 3);
}

// Reads the open working copy and not the saved file. Ordering by id gives the cards in the order
// they were added.
QStringList TestJournalRecovery::names(JournalFile &j)
{
    QStringList fio;
    TGradixZQuery q(j.database());
    for (q.open("select FIO from students order by id"); !q.eof(); q.next())
        fio << q.text(0);
    return fio;
}

void TestJournalRecovery::crashedChangesAreOfferedBack_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("recovered");
    QTest::newRow("crash after a change") << "changed" << QStringList{"Сохранённый", "Несохранённый"};
    // The change being written when the program ended is undone, the ones before stay.
    QTest::newRow("crash in the middle of a change") << "mid-change" << QStringList{"Сохранённый", "Несохранённый"};
}

// Goes the whole way from the crash to a clean close: offer, answer, recovered cards, save, and
// finally no lock and no temporary files. The journal file must stay byte for byte the same until
// the save.
void TestJournalRecovery::crashedChangesAreOfferedBack()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, recovered);
    const QString file = journal("группа.db3");
    const QByteArray before = bytes(file);
    crash(mode, file);
    QVERIFY(QFileInfo::exists(file + ".lock")); // the crashed program's lock stays behind
    QCOMPARE(bytes(file), before);

    ScriptedPrompter prompter;
    JournalFile j(prompter);
    prompter.answer(QMessageBox::Yes);
    QVERIFY(JournalRecovery::offer(j, prompter));
    QCOMPARE(prompter.questions().size(), 1);
    const auto &question = prompter.questions().first();
    QCOMPARE(question.caption, "Восстановление журнала");
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    // Matches the whole text from start to end. The path is escaped because its dots would
    // otherwise match any character, and the time is checked only for its form, such as 01.02.2024
    // 09:30.
    QVERIFY2(QRegularExpression("^Восстановить несохранённые изменения журнала «"
                                + QRegularExpression::escape(QDir::toNativeSeparators(file))
                                + "» от \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d\\?$")
                 .match(question.text)
                 .hasMatch(),
             qPrintable(question.text));
    QVERIFY(prompter.messages().isEmpty());

    QVERIFY(j.isOpen());
    QCOMPARE(j.fileName(), file);
    QCOMPARE(j.caption(), "Градикс - [группа.db3]");
    QVERIFY(j.isModified());
    QCOMPARE(names(j), recovered);
    // The dead program's lock was taken over; saving writes the recovered changes.
    QVERIFY(j.save());
    QVERIFY(!j.isModified());
    SQLite::Database saved(file.toStdString());
    // Both rows expect two cards, counted over a separate connection to the file on disk.
    QCOMPARE(saved.execAndGet("select count(*) from students").getInt(), recovered.size());
    QVERIFY(j.CloseJournal(false));
    QVERIFY(!QFileInfo::exists(file + ".lock"));
    QCOMPARE(tempFiles(), QStringList());
}

// Uses the mode that leaves the most files, a rollback journal among them. A No must remove them
// all, leave the journal untouched and not be asked about again.
void TestJournalRecovery::declinedCopyIsRemoved()
{
    const QString file = journal("группа.db3");
    const QByteArray before = bytes(file);
    crash("mid-change", file);
    QVERIFY(tempFiles().size() >= 3); // the copy, its note, its lock, the rollback journal

    ScriptedPrompter prompter;
    JournalFile j(prompter);
    prompter.answer(QMessageBox::No);
    QVERIFY(!JournalRecovery::offer(j, prompter));
    QCOMPARE(prompter.questions().size(), 1);
    QVERIFY(!j.isOpen());
    QCOMPARE(tempFiles(), QStringList());
    QCOMPARE(bytes(file), before);
    // Nothing is asked at the next start.
    ScriptedPrompter next;
    // No answer is queued for this prompter, as a second offer should find nothing to ask about.
    QVERIFY(!JournalRecovery::offer(j, next));
    QVERIFY(next.questions().isEmpty());
}

// Two copies lie in the temporary folder, one fully saved by a dead process and one in use by this
// process. Neither is offered, but they are treated differently: the first is removed and the
// second stays.
void TestJournalRecovery::savedOrRunningCopiesAreNotOffered()
{
    // A program that saved everything before it ended leaves nothing worth asking about.
    const QString saved = journal("saved.db3");
    crash("saved", saved);
    // A program still running keeps its copy.
    ScriptedPrompter runningPrompter;
    JournalFile running(runningPrompter);
    QVERIFY(running.openFile(journal("running.db3")));
    running.workQuery().exec(QString::fromUtf8(insertCard), {QStringLiteral("Идёт работа")});
    const QString runningCopy = running.workingCopyPath();

    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(!JournalRecovery::offer(j, prompter));
    QVERIFY(prompter.questions().isEmpty());
    QVERIFY(QFileInfo::exists(runningCopy));
    QStringList left = tempFiles();
    // Files that go with the running copy have its path as the start of theirs, so the prefix test
    // sets them aside with it. Whatever remains belongs to the ended program and should be gone.
    left.removeIf([&](const QString &name) { return path("tmp/" + name).startsWith(runningCopy); });
    QCOMPARE(left, QStringList());
    SQLite::Database savedDb(saved.toStdString());
    QCOMPARE(savedDb.execAndGet("select count(*) from students").getInt(), 1);
}

// The empty path makes the child start a new journal, which has no file to return to. The
// recovered one therefore has no name either, and save() needs a file chosen for it.
void TestJournalRecovery::recoveredNewJournalAsksForAName()
{
    crash("changed", QString());
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    prompter.answer(QMessageBox::Yes);
    QVERIFY(JournalRecovery::offer(j, prompter));
    QVERIFY(prompter.questions().first().text.startsWith(
        "Восстановить несохранённые изменения журнала «Новый журнал группы» от "));
    QCOMPARE(j.caption(), "Градикс - [Новый журнал группы]");
    QCOMPARE(names(j), QStringList({"Сохранённый", "Несохранённый"}));
    prompter.chooseSaveFile(path("восстановленный.db3"));
    QVERIFY(j.save());
    QCOMPARE(j.fileName(), path("восстановленный.db3"));
}

void TestJournalRecovery::journalHeldElsewhereComesBackAsNewJournal()
{
    const QString file = journal("группа.db3");
    crash("changed", file);
    // Meanwhile a colleague has the journal open on another computer.
    QVERIFY(JournalFixtures::holdOnAnotherComputer(file));
    const QByteArray before = bytes(file);

    ScriptedPrompter prompter;
    JournalFile j(prompter);
    prompter.answer(QMessageBox::Yes);
    QVERIFY(JournalRecovery::offer(j, prompter));
    QCOMPARE(prompter.messages().size(), 1);
    QVERIFY2(prompter.messages().first().startsWith("Журнал «" + QDir::toNativeSeparators(file)
                                                    + "» сейчас открыт пользователем «petrova» на компьютере «KANC-2»"),
             qPrintable(prompter.messages().first()));
    QVERIFY(prompter.messages().first().endsWith("Восстановленные изменения открыты как новый журнал: "
                                                 "сохраните их под другим именем."));
    // Without a file name, a plain save has no way to write over the journal the other user has
    // open.
    QVERIFY(j.fileName().isEmpty());
    QCOMPARE(names(j), QStringList({"Сохранённый", "Несохранённый"}));
    QVERIFY(j.CloseJournal(false));
    QCOMPARE(bytes(file), before);
    QVERIFY(QString::fromUtf8(bytes(file + ".lock")).contains("petrova"));
}

// A rollback journal whose working copy no longer exists can restore nothing, so collect() deletes
// it and reports no copy. The second file differs only in its prefix and must stay, since the
// temporary folder is shared with other programs.
void TestJournalRecovery::leftoverRollbackJournalIsRemoved()
{
    QFile orphan(path("tmp/gradix-Ab12Cd.tmp-journal"));
    QVERIFY(orphan.open(QIODevice::WriteOnly));
    orphan.write(QByteArray(512, '\0'));
    orphan.close();
    QFile other(path("tmp/someone-else.tmp-journal"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    QVERIFY(JournalRecovery::collect().empty());
    QCOMPARE(tempFiles(), QStringList({"someone-else.tmp-journal"}));
}

// Written out instead of a QTEST macro because the choice of role has to come before any test
// runs. The application object is needed in both roles and is made first.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(crashVariable)) {
        // The child never reaches init(), so it sets the install folder itself.
        InstallFolder::setPath(GRADIX_BIN_DIR);
        return crashWhileEditing();
    }
    TestJournalRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_journal_recovery.moc"
