/*
 * Plays two programs that want the same journal, using real files in a fresh temporary folder.
 * Each case makes j.db3 there and then sets up the rival: a second JournalFile in this process, a
 * handwritten .lock file, a direct SQLite connection or a group of threads. ScriptedPrompter
 * stands in for the user: answers are queued before the call that will ask, used in that order,
 * and the questions, messages and file dialogs it records are examined afterwards. Results are
 * read from the JournalFile's state, from those records and from the bytes of the journal and its
 * lock on disk.
 */
#include "JournalFixtures.h"

#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "journal/JournalLock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace JournalFixtures;

// Two writers on one journal: the lock beside the journal, read-only opening, and the
// check at save that the file on disk is still the one that was opened.
class TestJournalLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void lockLivesBesideJournalAndNamesItsHolder();
    // Qt Test pairs a slot with the _data slot of the same name and runs it once per row, with
    // init() and cleanup() around each row. The _data slot itself runs before init(), so it must
    // not use dir_ or path().
    void everyPathToTheJournalMeetsTheLock_data();
    void everyPathToTheJournalMeetsTheLock();
    void lockOfAnotherComputerKeepsTheJournal();
    void staleLockIsTakenOver_data();
    void staleLockIsTakenOver();
    void lockedJournalOpensReadOnlyOnRequest();
    void readOnlyFolderOpensReadOnly();
    void hardLinkedNamesMeetOneLock();
    void staleLockGoesToOneProgramOnly();
    void lockIsRenewedWithoutAnEventLoop();
    void lockLeftAsADanglingLinkIsNamed();
    void journalChangedOnDiskIsNotOverwritten_data();
    void journalChangedOnDiskIsNotOverwritten();

private:
    // Only joins the names: nothing is created, and "tmp/../j.db3" keeps its detour, which the
    // path cases depend on.
    QString path(const QString &name) const { return dir_->filePath(name); }
    QString journal(const QString &name);
    // A lock as another program leaves it.
    void foreignLock(const QString &journal, const QString &user, const QString &computer, qint64 pid,
                     int minutesAgo = 0);
    void addCard(JournalFile &j, const QString &fio);
    static int cards(const QString &file);

    // Replaced in init(); the assignment destroys the previous QTemporaryDir and with it the files
    // of the case before.
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray oldTmpDir_;
};

// The order matters: QTemporaryDir takes its place from TMPDIR, so the folder is made first and
// TMPDIR is then pointed at "tmp" inside it. Temporary files made during a case thus stay apart
// from the journal and vanish with dir_.
void TestJournalLock::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QDir(dir_->path()).mkdir("tmp");
    oldTmpDir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", path("tmp").toUtf8());
    InstallFolder::setPath(GRADIX_BIN_DIR);
}

void TestJournalLock::cleanup()
{
    // readOnlyFolderOpensReadOnly() takes the write permission from this folder. It is given back
    // here, because cleanup() runs even after a failed check and QTemporaryDir could not delete
    // the entries of a folder it may not write to.
    QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TMPDIR", oldTmpDir_);
    InstallFolder::setPath({});
}

// The journal has one properties row and no cards, so cards() later counts just what a case has
// added. List type 2 is one of the two kinds JournalKind supports.
QString TestJournalLock::journal(const QString &name)
{
    return templateJournal(path(name),
                           {"insert into properties (template_name, uz_name, listtype) values ('Право', 'Колледж', 2)"});
}

// The time= line is the same in every lock written here; minutesAgo ages only the file's
// modification time. A case that wants a stale lock on another computer therefore depends on that
// file time and not on the text.
void TestJournalLock::foreignLock(const QString &journal, const QString &user, const QString &computer, qint64 pid,
                                  int minutesAgo)
{
    QFile lock(journal + ".lock");
    // In a helper a failed QVERIFY marks the test as failed but returns only from the helper, so
    // the calling case still runs on.
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QStringLiteral("Градикс: журнал открыт\nuser=%1\ncomputer=%2\ntime=2026-12-15T07:05:00Z\npid=%3\n"
                              "token=чужой\n")
                   .arg(user, computer)
                   .arg(pid)
                   .toUtf8());
    // The text has to reach the disk before the time is set. A buffered write that landed on
    // closing would move the modification time back to now and make a stale lock look fresh.
    QVERIFY(lock.flush());
    if (minutesAgo)
        QVERIFY(lock.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo),
                                 QFileDevice::FileModificationTime));
}

// Names the 14 columns that are NOT NULL without a default; leaving one out would make SQLite
// reject the row. The card goes into the working copy and reaches the journal file only with a
// save. On a read-only journal the call throws JournalError.
void TestJournalLock::addCard(JournalFile &j, const QString &fio)
{
    j.workQuery().exec(R"(insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred,
        dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num)
        values (?, '', '', '', '', '', '', '', '', '', '', '', '', ''))", {fio});
}

// Counts over a connection of its own, opened read-only by default, so it sees what is saved in
// the file and not what a JournalFile still holds in its working copy.
int TestJournalLock::cards(const QString &file)
{
    SQLite::Database db(file.toStdString());
    return db.execAndGet("select count(*) from students").getInt();
}

void TestJournalLock::lockLivesBesideJournalAndNamesItsHolder()
{
    const QString file = journal("j.db3");
    ScriptedPrompter prompter;
    {
        JournalFile j(prompter);
        QVERIFY(j.openFile(file));
        QVERIFY(QFileInfo::exists(path("j.db3.lock")));
        const QString text = QString::fromUtf8(bytes(path("j.db3.lock")));
        QVERIFY2(text.contains("user=" + JournalLock::userName() + "\n"), qPrintable(text));
        QVERIFY(text.contains("computer=" + JournalLock::computerName() + "\n"));
        const QDateTime since =
            JournalLockHolder::fromText(text.toUtf8()).since;
        // The time is parsed back from the lock's own text and only has to lie within a minute of
        // now, which leaves room for a slow run.
        QVERIFY(qAbs(since.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QVERIFY(text.contains(QStringLiteral("pid=%1\n").arg(QCoreApplication::applicationPid())));
        QVERIFY(j.CloseJournal(false));
        // Checked while j still exists, so it is CloseJournal() that removes the lock and not the
        // destructor.
        QVERIFY(!QFileInfo::exists(path("j.db3.lock")));
    }
    // Stands after the block so that a message shown while the JournalFile is destroyed would be
    // caught as well.
    QVERIFY(prompter.messages().isEmpty());
}

void TestJournalLock::everyPathToTheJournalMeetsTheLock_data()
{
    QTest::addColumn<QString>("second");   // how the second program names the journal
    QTest::newRow("the same path") << "j.db3";
    QTest::newRow("a detour") << "tmp/../j.db3";
    QTest::newRow("a link to the file") << "link.db3";
    QTest::newRow("a link to the folder") << "folder-link/j.db3";
}

// Both journals belong to one process, so the lock names the very process id that asks for it. It
// must still refuse: a matching id does not make the second opening the holder's own.
void TestJournalLock::everyPathToTheJournalMeetsTheLock()
{
    QFETCH(QString, second);
    const QString file = journal("j.db3");
    QVERIFY(QFile::link(file, path("link.db3")));
    // The link points to the folder it lies in, so folder-link/j.db3 leads back to the same file
    // by another path.
    QVERIFY(QFile::link(dir_->path(), path("folder-link")));
    const QByteArray before = bytes(file);

    ScriptedPrompter prompterA, prompterB;
    JournalFile a(prompterA), b(prompterB);
    QVERIFY(a.openFile(file));
    // Answers the offer to open read-only. With No, openFile() returns false and b stays without a
    // journal.
    prompterB.answer(QMessageBox::No);
    QVERIFY(!b.openFile(path(second)));
    QVERIFY(!b.isOpen());
    QCOMPARE(prompterB.questions().size(), 1);
    const QString question = prompterB.questions().first().text;
    QVERIFY2(question.contains(QStringLiteral("открыт пользователем «%1» на компьютере «%2» с ")
                                   .arg(JournalLock::userName(), JournalLock::computerName())),
             qPrintable(question));
    QVERIFY(question.endsWith("Открыть журнал только для чтения?"));
    QVERIFY(prompterB.messages().isEmpty());

    // Saving another journal over it is refused too.
    QVERIFY(b.newJournal());
    prompterB.chooseSaveFile(path(second));
    QVERIFY(!b.saveAs());
    QCOMPARE(prompterB.messages().size(), 1);
    QVERIFY2(prompterB.messages().first().contains("» не перезаписан: этот журнал открыт пользователем «"
                                                   + JournalLock::userName() + "»"),
             qPrintable(prompterB.messages().first()));
    QCOMPARE(bytes(file), before);
}

// The lock is fresh and names another computer, so it holds. After the refusal the lock file must
// still name its holder, since a failed opening may not replace or remove it.
void TestJournalLock::lockOfAnotherComputerKeepsTheJournal()
{
    // The lock a program on another computer keeps beside a journal on a shared folder;
    // its process id means nothing here.
    const QString file = journal("j.db3");
    foreignLock(file, "petrova", "KANC-2", 1);
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    prompter.answer(QMessageBox::No);
    QVERIFY(!j.openFile(file));
    QCOMPARE(prompter.questions().size(), 1);
    QCOMPARE(prompter.questions().first().caption, "Журнал занят");
    // The expected text stops after the day and leaves the time of day unchecked.
    QVERIFY2(prompter.questions().first().text.startsWith(
                 "Журнал «" + QDir::toNativeSeparators(file)
                 + "» открыт пользователем «petrova» на компьютере «KANC-2» с 15.12.2026 "),
             qPrintable(prompter.questions().first().text));
    QVERIFY(QString::fromUtf8(bytes(file + ".lock")).contains("user=petrova"));
}

// Two different grounds for taking over. On this computer an ended process is enough, even with a
// lock written just now: 0x7ffffff1 is 2147483633, above 4194304 (2^22) and odd, so no running
// process has it. For another computer, or a lock without text, only age counts, here five minutes
// past the limit.
void TestJournalLock::staleLockIsTakenOver_data()
{
    QTest::addColumn<QString>("computer");
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<int>("minutesAgo");
    // Process ids are below 2^22 on Linux and multiples of 4 on Windows.
    QTest::newRow("its program here has ended") << JournalLock::computerName() << qint64(0x7ffffff1) << 0;
    QTest::newRow("another computer, not renewed")
        << "KANC-2" << qint64(1) << JournalLock::staleAfterMinutes + 5;
    QTest::newRow("empty lock, not renewed") << QString() << qint64(0) << JournalLock::staleAfterMinutes + 5;
}

void TestJournalLock::staleLockIsTakenOver()
{
    QFETCH(QString, computer);
    QFETCH(qint64, pid);
    QFETCH(int, minutesAgo);
    const QString file = journal("j.db3");
    // An empty computer name marks the row for a lock with no text at all. Opening with WriteOnly
    // creates the file with zero length, and as nothing is written, no flush is needed before its
    // time is set.
    if (computer.isEmpty()) {
        QFile lock(file + ".lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QVERIFY(lock.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo),
                                 QFileDevice::FileModificationTime));
    } else {
        foreignLock(file, "petrova", computer, pid, minutesAgo);
    }
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    QVERIFY(!j.isReadOnly());
    // A stale lock is taken over without asking, and the lock file then carries this process's id.
    QVERIFY(prompter.questions().isEmpty());
    const QString text = QString::fromUtf8(bytes(file + ".lock"));
    QVERIFY(text.contains(QStringLiteral("pid=%1\n").arg(QCoreApplication::applicationPid())));
}

// Follows one read-only journal through each way out: a direct change, save, save-as onto itself,
// and finally save-as under a new name, which is the one that works. The bytes of the journal and
// of the foreign lock are compared to show that the refusals left no trace.
void TestJournalLock::lockedJournalOpensReadOnlyOnRequest()
{
    const QString file = journal("j.db3");
    foreignLock(file, "petrova", "KANC-2", 1);
    const QByteArray lockBefore = bytes(file + ".lock");
    const QByteArray before = bytes(file);
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    // Created before openFile(), so the single signal expected after saveAs() is the total for the
    // opening and the save together.
    QSignalSpy readOnlyChanged(&j, &JournalFile::readOnlyChanged);
    prompter.answer(QMessageBox::Yes);
    QVERIFY(j.openFile(file));
    QVERIFY(j.isReadOnly());
    QCOMPARE(j.caption(), "Градикс - [j.db3] (только для чтения)");
    QVERIFY(!j.isModified());

    // No change reaches the working copy, whatever a command tries.
    try {
        addCard(j, "Лишний");
        // Reached only if the insert did not throw. The catch then checks the wording, since this
        // is the text a user would read.
        QFAIL("a read-only journal took a change");
    } catch (const JournalError &e) {
        QCOMPARE(e.text(), "Изменение не записано: журнал открыт только для чтения.");
    }
    QVERIFY(!j.save());
    QCOMPARE(prompter.messages().size(), 1);
    QVERIFY(prompter.messages().first().contains("открыт только для чтения"));
    QVERIFY(prompter.messages().first().contains("«Сохранить журнал как...»"));
    // Save-as onto the journal itself is refused as well.
    prompter.chooseSaveFile(file);
    QVERIFY(!j.saveAs());
    QCOMPARE(bytes(file), before);
    QCOMPARE(bytes(file + ".lock"), lockBefore);

    // Saved under another name, the journal is that file and takes changes again.
    prompter.chooseSaveFile(path("мой.db3"));
    // From here j belongs to the new file: it is writable, has a lock beside that file and no
    // longer depends on the one beside j.db3.
    QVERIFY(j.saveAs());
    QVERIFY(!j.isReadOnly());
    QCOMPARE(readOnlyChanged.count(), 1);
    QCOMPARE(j.caption(), "Градикс - [мой.db3]");
    QVERIFY(QFileInfo::exists(path("мой.db3.lock")));
    addCard(j, "Новый");
    QVERIFY(j.save());
    QCOMPARE(cards(path("мой.db3")), 1);

    // Closing a read-only journal asks nothing and leaves the other's lock alone.
    ScriptedPrompter otherPrompter;
    otherPrompter.answer(QMessageBox::Yes);
    JournalFile other(otherPrompter);
    // The foreign lock is still in place beside j.db3, so a second JournalFile meets the same
    // question again.
    QVERIFY(other.openFile(file));
    QVERIFY(other.isReadOnly());
    QVERIFY(other.CloseJournal(true));
    QCOMPARE(otherPrompter.questions().size(), 1); // the read-only question only
    QCOMPARE(bytes(file + ".lock"), lockBefore);
}

// The journal must be made before the folder loses its write permission. The inner "tmp" folder
// keeps its own permissions, so temporary files can still be written there. The case needs an
// ordinary user, as root ignores permission bits.
void TestJournalLock::readOnlyFolderOpensReadOnly()
{
    const QString file = journal("j.db3");
    QVERIFY(QFile::setPermissions(dir_->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    // No answer is queued: with nobody holding the journal there is nothing to decide, so the user
    // gets one message and the journal opens.
    QVERIFY(j.openFile(file));
    QVERIFY(j.isReadOnly());
    QCOMPARE(prompter.messages().size(), 1);
    QCOMPARE(prompter.messages().first(),
             "Журнал «" + QDir::toNativeSeparators(file) + "» открыт только для чтения: папка «"
                 + QDir::toNativeSeparators(dir_->path()) + "» доступна только для чтения.\n"
                 "Чтобы изменять его, сохраните его в другую папку командой «Сохранить журнал как...».");
    QVERIFY(!QFileInfo::exists(file + ".lock"));
}

void TestJournalLock::journalChangedOnDiskIsNotOverwritten_data()
{
    QTest::addColumn<bool>("sameSizeAndTime");
    QTest::newRow("saved by another program") << false;
    QTest::newRow("same size and time, other content") << true;
}

// The outside change is made over a plain SQLite connection that ignores the lock. In the second
// row "Колледж" becomes "Техникум", one letter longer, yet the file keeps its size because SQLite
// stores whole pages. With the time put back too, only the content can give the change away.
void TestJournalLock::journalChangedOnDiskIsNotOverwritten()
{
    QFETCH(bool, sameSizeAndTime);
    const QString file = journal("j.db3");
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    addCard(j, "Мой");

    // Someone else (another path to the file, a program without the lock) saves it.
    const QDateTime modified = QFileInfo(file).lastModified();
    {
        // Closed at the end of this block, so the write is finished before the file time is
        // restored below.
        SQLite::Database theirs(file.toStdString(), SQLite::OPEN_READWRITE);
        run(theirs, {sameSizeAndTime ? "update properties set uz_name='Техникум'"
                                     : "insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, "
                                       "dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, "
                                       "specialize, prikaz_num) values ('Чужой', '', '', '', '', '', '', '', '', "
                                       "'', '', '', '', '')"});
    }
    if (sameSizeAndTime) {
        QFile f(file);
        // ReadWrite, because WriteOnly alone would empty the file.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    const QByteArray theirs = bytes(file);

    // Declines the offer of another name. The save then fails, their bytes stay on disk and j
    // keeps its changes as unsaved.
    prompter.answer(QMessageBox::No);
    QVERIFY(!j.save());
    QCOMPARE(prompter.questions().size(), 1);
    QCOMPARE(prompter.questions().first().caption, "Журнал изменён");
    QVERIFY(prompter.questions().first().text.startsWith("Журнал «" + QDir::toNativeSeparators(file)
                                                         + "» изменён на диске после того, как вы его открыли"));
    QVERIFY(prompter.questions().first().text.endsWith("Сохранить ваши изменения под другим именем?"));
    QCOMPARE(bytes(file), theirs);
    QVERIFY(j.isModified());
    // Closing with "Да" does not overwrite it either.
    prompter.answer(QMessageBox::Yes);
    // Meant for the second question. The Yes before it agrees to save on closing, the save finds
    // the file changed and asks again, and this No makes close() fail with the journal still open.
    prompter.answer(QMessageBox::No);
    QVERIFY(!j.close());
    QCOMPARE(bytes(file), theirs);

    // "Да" offers a copy beside it.
    prompter.answer(QMessageBox::Yes);
    prompter.chooseSaveFile(path("j - копия.db3"));
    QVERIFY(j.save());
    // The proposed name is derived from the journal's own: j.db3 gives "j - копия.db3" in the same
    // folder.
    QCOMPARE(prompter.fileDialogs().last().proposed, path("j - копия.db3"));
    QCOMPARE(bytes(file), theirs);
    QCOMPARE(j.fileName(), path("j - копия.db3"));
    QCOMPARE(cards(path("j - копия.db3")), 1);
    // Its own saves follow without questions.
    addCard(j, "Ещё");
    QVERIFY(j.save());
    QCOMPARE(cards(path("j - копия.db3")), 2);
    // Four button answers were queued in this case: No, Yes, No, Yes. All being used shows that no
    // expected question was skipped.
    QVERIFY(prompter.allAnswersUsed());
}

// Starts the tests under a QCoreApplication, so no display is needed. The slots defined below it
// are still members of the class and run like the others.
QTEST_GUILESS_MAIN(TestJournalLock)
#include "test_journal_lock.moc"

void TestJournalLock::hardLinkedNamesMeetOneLock()
{
    const QString file = journal("j.db3");
    // QFile::link() would make a symbolic link here, so the system call is used to give the file a
    // second real name. Neither name points to the other, so resolving links cannot show that they
    // are one journal.
    QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(path("другое имя.db3")).constData()) == 0);
    ScriptedPrompter prompterA, prompterB;
    JournalFile a(prompterA), b(prompterB);
    QVERIFY(a.openFile(file));
    prompterB.answer(QMessageBox::No);
    QVERIFY(!b.openFile(path("другое имя.db3")));
    QCOMPARE(prompterB.questions().size(), 1);
    QCOMPARE(prompterB.questions().first().caption, "Журнал занят");

    // Still one journal after a save: the lock goes with the file written.
    addCard(a, "Первый");
    QVERIFY(a.save());
    // Asks the lock directly, without a JournalFile in between: after the save a still holds it.
    QCOMPARE(JournalLock::tryAcquire(file).result, JournalLock::Result::HeldByOther);
    QVERIFY(a.CloseJournal(false));
    QVERIFY(b.openFile(path("другое имя.db3")));
    QVERIFY(!b.isReadOnly());
}

// Twenty threads race for one stale lock, and exactly one may win. Ten rounds give an unlucky
// interleaving more chances to show.
void TestJournalLock::staleLockGoesToOneProgramOnly()
{
    const QString file = journal("j.db3");
    for (int round = 0; round < 10; ++round) {
        foreignLock(file, "petrova", JournalLock::computerName(), 0x7ffffff1); // its program has ended
        // Sized before the threads start and not changed after, so each thread writes to a slot of
        // its own without a mutex.
        std::vector<std::unique_ptr<JournalLock>> taken(20);
        std::vector<std::thread> programs;
        std::atomic<bool> go{false};
        for (auto &lock : taken)
            programs.emplace_back([&] {
                // Threads wait here until all twenty exist; otherwise the first could be finished
                // before the last was started.
                while (!go)
                    std::this_thread::yield();
                JournalLock::Attempt attempt = JournalLock::tryAcquire(file);
                // The lock is moved out so that it outlives the thread. Destroyed with attempt, it
                // would be free again and a second thread could rightly take it.
                if (attempt.result == JournalLock::Result::Taken)
                    lock = std::move(attempt.lock);
            });
        go = true;
        for (std::thread &t : programs)
            t.join();
        // Counted after all threads have joined and while the winner still holds its lock. The
        // vector then goes out of scope, which leaves the next round to write its own stale lock.
        QCOMPARE(std::count_if(taken.begin(), taken.end(), [](const auto &l) { return bool(l); }), 1);
    }
}

void TestJournalLock::lockIsRenewedWithoutAnEventLoop()
{
    const QString file = journal("j.db3");
    // The interval has to be short when the lock is acquired. It is a setting shared by all locks,
    // so it is put back right after, before any check can leave the function early.
    JournalLock::setRenewInterval(std::chrono::milliseconds(50));
    std::unique_ptr<JournalLock> lock = JournalLock::tryAcquire(file).lock;
    JournalLock::setRenewInterval(std::chrono::seconds(JournalLock::renewSeconds));
    // One minute past the limit, so without a renewal the lock would count as stale by its age.
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-60 * (JournalLock::staleAfterMinutes + 1));
    {
        QFile touch(file + ".lock");
        QVERIFY(touch.open(QIODevice::ReadWrite));
        QVERIFY(touch.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // A long command-line job: no events are run while it works.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file + ".lock").lastModified().toUTC().secsTo(QDateTime::currentDateTimeUtc()) < 60,
                             5000);
    // Hence no other program takes it over.
    QCOMPARE(JournalLock::tryAcquire(path("j.db3")).result, JournalLock::Result::HeldByOther);
    QVERIFY(JournalLock::holderOf(file).has_value());
}

// The lock's name is taken by a link whose target does not exist, a case where QFileInfo::exists()
// answers false although the name is in use. The journal must open read-only, and the message must
// name the link itself and not blame a full disk.
void TestJournalLock::lockLeftAsADanglingLinkIsNamed()
{
    const QString file = journal("j.db3");
    QVERIFY(QFile::link(path("нет такого"), file + ".lock"));
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    QVERIFY(j.isReadOnly());
    QCOMPARE(prompter.messages().size(), 1);
    const QString message = prompter.messages().first();
    QVERIFY2(message.contains("ссылка на несуществующий файл"), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(file + ".lock")), qPrintable(message));
    QVERIFY2(!message.contains("переполнен"), qPrintable(message));
}
