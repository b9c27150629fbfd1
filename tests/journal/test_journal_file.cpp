/*
 * Drives JournalFile through opening, editing, saving and closing real SQLite files, and checks
 * what the user is told and what is left on disk. init() gives a test its own folder, with TMPDIR
 * pointing inside it, so working copies can be counted; cleanup() puts the process-wide state
 * back. ScriptedPrompter takes the place of the dialogs: answers are queued before the call that
 * will ask, and questions and messages are read afterwards. The usual pattern is to build a
 * journal, remember its bytes, act, and then compare the file, the working copies and the
 * prompter's record.
 */
#include "JournalFixtures.h"

#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "journal/JournalLock.h"
#include "journal/SqliteFiles.h"
#include "journal/StorageCheck.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace JournalFixtures;

// Qt Test runs the private slots in the order they are declared here. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row.
class TestJournalFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Called by Qt Test before each test function and again before each data row, so rows share no
    // files.
    void init();
    // Called also after a failed test. QVERIFY and QCOMPARE return from the test at once, so
    // anything that must be undone for certain belongs here and not at the end of a test.
    void cleanup();

    void openUpgradesAndReadsProperties();
    void closeWithoutSavingLeavesFileByteForByte();
    void saveWritesAndWorkingCopyStaysInUse();
    void cancelKeepsJournalOpen();
    void closeAsksOnlyWhenSomethingWouldBeLost();
    void newJournalFromTemplate();
    void newJournalWithoutTemplate();
    void saveAsPutsJournalExtension();
    void unsupportedKindIsRefused_data();
    void unsupportedKindIsRefused();
    void journalWithoutKindDependsOnPreviousOne();
    void damagedFileOpensNothing();
    void fileThatIsNoJournalIsNamedSo_data();
    void fileThatIsNoJournalIsNamedSo();
    void openCommandCancelledLeavesNothingOpen();
    void failedSaveKeepsTargetAndJournal();
    void secondCopyIsRefused();
    void workingCopiesAreUnique();
    void journalWithNullsOpensAndNamesRepairedCards();
    void diskProblemsAreToldInRussian_data();
    void diskProblemsAreToldInRussian();
    void writeAheadLogIsTakenInAndChangesAreSaved();
    void hotJournalIsPlayedBackBeforeTheCopy();
    void saveRefusesAJournalWithALeftoverBesideIt_data();
    void saveRefusesAJournalWithALeftoverBesideIt();
    void halfSaveLeftBesideTheJournalIsRemoved();
    void rowsOfDeletedCardsAreListed();

private:
    QString path(const QString &name) const { return dir_->filePath(name); }
    // A current journal of the given kind with one graduate.
    QString journal(const QString &name, const QString &listtype = "2");
    int count(JournalFile &j, const QString &table);
    // What SQLite itself reads from a journal file.
    static QString sqlite(const QString &file, const std::string &sql);
    void addCard(JournalFile &j, const QString &fio);
    QStringList workingCopies() const;

    // Owns the folder of the running test. Replacing the pointer in init() deletes the folder of
    // the test before.
    std::unique_ptr<QTemporaryDir> dir_;
    // TMPDIR as it was before init() changed it; read first, put back by cleanup().
    QByteArray oldTmpDir_;
};

void TestJournalFile::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // Must exist before anything is written to the new TMPDIR. The tests also rely on its name:
    // workingCopies() lists it, and secondCopyIsRefused() goes through it to spell a path
    // differently.
    QDir(dir_->path()).mkdir("tmp");
    oldTmpDir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", path("tmp").toUtf8()); // working copies and locks of this test only
    // The folder whose template.db3 newJournalFromTemplate() compares before and after;
    // newJournalWithoutTemplate() points it elsewhere.
    InstallFolder::setPath(GRADIX_BIN_DIR);
}

void TestJournalFile::cleanup()
{
    // The probes set in diskProblemsAreToldInRussian() hold references to that function's locals.
    // They must be dropped before the next test opens or saves a journal, or they would read
    // variables that are gone.
    StorageCheck::setFreeSpaceProbe({});
    // A folder without write permission can't be emptied, so the temporary folder could not be
    // deleted. In tests that made no "ro" folder the call just fails, and its result is not looked
    // at.
    QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TMPDIR", oldTmpDir_);
    InstallFolder::setPath({});
}

// A null listtype leaves the column out of the insert, which makes a journal that states no kind.
// The default gives kind 2. The test goes by isNull(), so pass QString() and not "" for a journal
// without a kind.
QString TestJournalFile::journal(const QString &name, const QString &listtype)
{
    // The id is fixed at 3 so that cards added later get known ids: 4, 5 and so on.
    // writeAheadLogIsTakenInAndChangesAreSaved() depends on this.
    QStringList sql = {R"(insert into students (id, FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred,
        dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num)
        values (3, 'Первый', '', '', '', '', '', '', '', '', '', '', '', '', ''))"};
    sql << (listtype.isNull()
                ? QString("insert into properties (template_name, uz_name) values ('Право', 'Колледж')")
                : QString("insert into properties (template_name, uz_name, listtype) values ('Право', 'Колледж', %1)")
                      .arg(listtype));
    return templateJournal(path(name), sql);
}

// Reads the open journal's database and not the file on disk, so cards not yet saved are counted.
// The table name is pasted into the SQL as it stands; pass plain literals only.
int TestJournalFile::count(JournalFile &j, const QString &table)
{
    TGradixZQuery q(j.database());
    q.open("select count(*) from " + table);
    return q.text(0).toInt();
}

// Leaves the id to SQLite and binds the name as a parameter. The insert goes through workQuery(),
// and the tests expect isModified() to be true after it. A write that fails comes out as a
// JournalError, which the full working copy case catches.
void TestJournalFile::addCard(JournalFile &j, const QString &fio)
{
    j.workQuery().exec(R"(insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred,
        dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num)
        values (?, '', '', '', '', '', '', '', '', '', '', '', '', ''))", {fio});
}

QStringList TestJournalFile::workingCopies() const
{
    // Only names of the form gradix-*.tmp count, so other files in the folder don't disturb the
    // numbers.
    return QDir(path("tmp")).entryList({"gradix-*.tmp"}, QDir::Files);
}

void TestJournalFile::openUpgradesAndReadsProperties()
{
    create(path("old.db3"), oldJournal());
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    // The spy must be connected before openFile(), or the signal sent during the call would be
    // missed.
    QSignalSpy opened(&j, &JournalFile::opened);
    QVERIFY(j.openFile(path("old.db3")));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(j.kind(), 2);
    QCOMPARE(j.properties().GetValue("templ"), "Экономика");
    QCOMPARE(j.caption(), "Градикс - [old.db3]");
    QCOMPARE(j.fileName(), path("old.db3"));
    // Bringing an old journal up to date is not a change by the user: closing right after opening
    // must have nothing to ask about.
    QVERIFY(!j.isModified());
    TGradixZQuery q(j.database());
    q.open("select SrokGos from students where id=5");
    QCOMPARE(q.text(0), "0 недель");
    QVERIFY(prompter.messages().isEmpty());
}

void TestJournalFile::closeWithoutSavingLeavesFileByteForByte()
{
    const QString file = journal("j.db3");
    const QByteArray before = bytes(file);
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    // Remembered while the journal is open, to check after close() that this very file has been
    // removed.
    const QString copy = j.workingCopyPath();
    QVERIFY(QFileInfo::exists(copy));
    addCard(j, "Второй");
    QVERIFY(j.isModified());

    // Queued before close(), which asks while it runs. "No" lets the close go on and drops the
    // added card.
    prompter.answer(QMessageBox::No);
    QSignalSpy closed(&j, &JournalFile::closed);
    QVERIFY(j.close());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(prompter.questions().size(), 1);
    const auto &question = prompter.questions().first();
    QCOMPARE(question.text, "Сохранить файл " + QDir::toNativeSeparators(file) + "?");
    QCOMPARE(question.caption, "Сохранить");
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QVERIFY(!j.isOpen());
    QCOMPARE(j.caption(), "Градикс");
    QCOMPARE(j.fileName(), QString());
    QCOMPARE(j.kind(), 2); // kept after closing
    // The added card lived only in the working copy, so the file must match to the byte and not
    // merely hold the same rows.
    QCOMPARE(bytes(file), before);
    QVERIFY(!QFileInfo::exists(copy));
}

void TestJournalFile::saveWritesAndWorkingCopyStaysInUse()
{
    const QString file = journal("j.db3");
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    const QString copy = j.workingCopyPath();
    addCard(j, "Второй");
    QVERIFY(j.save());
    QVERIFY(!j.isModified());
    {
        // A separate connection reads what really reached the disk: the graduate from journal()
        // and the added one, 2 cards. The block closes the connection before the next save
        // replaces the contents.
        SQLite::Database saved(file.toStdString());
        QCOMPARE(saved.execAndGet("select count(*) from students").getInt(), 2);
    }
    addCard(j, "Третий");
    QVERIFY(j.save());
    // The first save did not switch to another working copy; editing goes on in the same one.
    QCOMPARE(j.workingCopyPath(), copy);
    {
        SQLite::Database saved(file.toStdString());
        QCOMPARE(saved.execAndGet("select count(*) from students").getInt(), 3);
    }
    // After a save the file is an exact image of the working copy.
    QCOMPARE(bytes(file), bytes(copy));
    // "Да" at the close saves again.
    addCard(j, "Четвёртый");
    prompter.answer(QMessageBox::Yes);
    QVERIFY(j.close());
    SQLite::Database saved(file.toStdString());
    QCOMPARE(saved.execAndGet("select count(*) from students").getInt(), 4);
    QVERIFY(prompter.messages().isEmpty());
    // The journal already has a file name, so none of the three saves may open a dialog.
    QVERIFY(prompter.fileDialogs().isEmpty());
}

void TestJournalFile::cancelKeepsJournalOpen()
{
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    // A new journal counts as modified from the start, which is why close() below has a question
    // to ask without an edit.
    QVERIFY(j.newJournal());
    const QString copy = j.workingCopyPath();

    prompter.answer(QMessageBox::Cancel);
    QVERIFY(!j.close());
    QVERIFY(j.isOpen());

    // A new journal has no file: the question names it as new; "Да" asks for a
    // name, and cancelling that dialog keeps the journal open.
    prompter.answer(QMessageBox::Yes);
    prompter.chooseSaveFile(QString()); // the dialog is cancelled
    QVERIFY(!j.close());
    QCOMPARE(prompter.questions().last().text, "Сохранить новый журнал группы?");
    QCOMPARE(prompter.fileDialogs().size(), 1);
    QVERIFY(prompter.fileDialogs().first().save);
    QVERIFY(j.isOpen());
    QCOMPARE(j.workingCopyPath(), copy);
    QVERIFY(QFileInfo::exists(copy));
    // Shows that both questions and the file dialog were really reached; a leftover answer would
    // mean that close() gave up earlier for another reason.
    QVERIFY(prompter.allAnswersUsed());
}

void TestJournalFile::closeAsksOnlyWhenSomethingWouldBeLost()
{
    const QString file = journal("j.db3");
    // One prompter serves all three rounds and its record adds up: still empty after two rounds,
    // exactly one question after the third.
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    // Opened and left alone: nothing to lose, no question.
    QVERIFY(j.openFile(file));
    QVERIFY(j.close());
    QVERIFY(prompter.questions().isEmpty());
    // Changed and saved: closing right after the save asks nothing either.
    QVERIFY(j.openFile(file));
    addCard(j, "Второй");
    QVERIFY(j.save());
    QVERIFY(j.close());
    QVERIFY(prompter.questions().isEmpty());
    // Changed after the save: asked, naming the file.
    QVERIFY(j.openFile(file));
    addCard(j, "Третий");
    prompter.answer(QMessageBox::No);
    QVERIFY(j.close());
    QCOMPARE(prompter.questions().size(), 1);
    QCOMPARE(prompter.questions().first().text, "Сохранить файл " + QDir::toNativeSeparators(file) + "?");
}

void TestJournalFile::newJournalFromTemplate()
{
    // Remembered to show below that neither creating nor saving a new journal writes to the
    // template.
    const QByteArray templateBefore = bytes(GRADIX_BIN_DIR "/template.db3");
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.newJournal());
    QCOMPARE(j.caption(), "Градикс - [Новый журнал группы]");
    QCOMPARE(j.fileName(), QString());
    QCOMPARE(j.kind(), 2);
    // Nothing is typed in yet, but the journal exists in no file of its own, so it must count as
    // unsaved.
    QVERIFY(j.isModified());
    TGradixZQuery q(j.database());
    q.open("select listtype, template_name from properties");
    QCOMPARE(q.text(0), "2");
    QCOMPARE(q.text(1), "");
    // Stepping past the first row must reach the end: properties holds exactly one row.
    q.next();
    QVERIFY(q.eof());
    q.close();

    // "Сохранить журнал" asks for a file name, proposing "Новый.db3".
    prompter.chooseSaveFile(path("Группа 1.db3"));
    QVERIFY(j.save());
    QCOMPARE(prompter.fileDialogs().first().proposed, "Новый.db3");
    QCOMPARE(prompter.fileDialogs().first().filter, "Файл журналов (*.db3)");
    QCOMPARE(j.caption(), "Градикс - [Группа 1.db3]");
    QCOMPARE(bytes(GRADIX_BIN_DIR "/template.db3"), templateBefore);

    // The saved journal opens in another session as kind 2.
    QVERIFY(j.CloseJournal(false));
    // A second JournalFile plays the part of another session. It can open the file because the
    // first one has been closed.
    JournalFile other(prompter);
    QVERIFY(other.openFile(path("Группа 1.db3")));
    QCOMPARE(other.properties().GetValue("listtype"), "2");
}

void TestJournalFile::newJournalWithoutTemplate()
{
    // This folder is never created, so there is no template.db3 to be found in it.
    InstallFolder::setPath(path("empty-install"));
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(!j.newJournal());
    QCOMPARE(prompter.messages(), QStringList({"Не найден файл-шаблон. Переустановите приложение"}));
    QVERIFY(!j.isOpen());
    // Kind 2 is reported even though nothing was ever opened.
    QCOMPARE(j.kind(), 2);
}

void TestJournalFile::saveAsPutsJournalExtension()
{
    const QString file = journal("j.db3");
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    // Connected after openFile(), so it records only the caption changes made by the saves.
    QSignalSpy caption(&j, &JournalFile::captionChanged);
    prompter.chooseSaveFile(path("группа1.txt"));
    QVERIFY(j.saveAs());
    QVERIFY(QFileInfo::exists(path("группа1.db3")));
    // The extension is replaced, not added to: "группа1.txt" becomes "группа1.db3", and nothing is
    // written under the name typed in. Below, "группа2" becomes "группа2.db3".
    QVERIFY(!QFileInfo::exists(path("группа1.txt")));
    QCOMPARE(j.fileName(), path("группа1.db3"));
    QCOMPARE(j.caption(), "Градикс - [группа1.db3]");
    QCOMPARE(caption.last().first().toString(), "Градикс - [группа1.db3]");

    // The next dialog proposes the name chosen last; a name without extension gets one.
    prompter.chooseSaveFile(path("группа2"));
    QVERIFY(j.saveAs());
    QCOMPARE(prompter.fileDialogs().at(1).proposed, path("группа1.db3"));
    QCOMPARE(j.fileName(), path("группа2.db3"));
    // The journal saved as before is no longer held: another copy may open it.
    ScriptedPrompter otherPrompter;
    JournalFile other(otherPrompter);
    // Opening with a second prompter that has no answers queued shows that saveAs() moved the hold
    // on to the new file and let go of the old one.
    QVERIFY(other.openFile(path("группа1.db3")));
}

void TestJournalFile::unsupportedKindIsRefused_data()
{
    QTest::addColumn<QString>("listtype");
    QTest::newRow("class") << "1";
    QTest::newRow("university certificates") << "4";
    QTest::newRow("university diplomas") << "5";
    // A null string makes journal() leave listtype out. With no journal opened before it there is
    // no kind to take over, so the file is refused, although kind() answers 2 on a fresh object.
    // journalWithoutKindDependsOnPreviousOne() covers the other case.
    QTest::newRow("no kind, first journal of the run") << QString();
}

void TestJournalFile::unsupportedKindIsRefused()
{
    QFETCH(QString, listtype);
    const QString file = journal("k.db3", listtype);
    const QByteArray before = bytes(file);
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(!j.openFile(file));
    // Compares the whole list, so a second message would fail the test as well as a wrong text.
    QCOMPARE(prompter.messages(), QStringList({"Файл не поддерживается данной версией программы"}));
    QVERIFY(prompter.questions().isEmpty());
    QVERIFY(!j.isOpen());
    QCOMPARE(bytes(file), before);
    // The kind is stored inside the journal, yet a refusal after reading it must not leave a
    // working copy behind.
    QVERIFY(workingCopies().isEmpty());
}

void TestJournalFile::journalWithoutKindDependsOnPreviousOne()
{
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    // Kind 3 is chosen because it differs from the default 2: the last check can only pass if the
    // kind was carried over from this journal.
    QVERIFY(j.openFile(journal("three.db3", "3")));
    QVERIFY(j.CloseJournal(false));
    QVERIFY(j.openFile(journal("none.db3", QString())));
    QCOMPARE(j.kind(), 3);
}

void TestJournalFile::damagedFileOpensNothing()
{
    QFile f(path("bad.db3"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 15 bytes 500 times gives 7500 bytes. That is longer than the 100-byte header of an SQLite
    // file, so the file fails for its contents and not for being short.
    f.write(QByteArray("not a journal\r\n").repeated(500));
    f.close();
    const QByteArray before = bytes(path("bad.db3"));
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(!j.openFile(path("bad.db3")));   // told, never raised
    QVERIFY(!j.isOpen());
    QCOMPARE(prompter.messages().size(), 1);
    // A missing file is told in the same way as a damaged one: the call returns false and adds one
    // message, which names the file.
    QVERIFY(!j.openFile(path("missing.db3")));
    QCOMPARE(prompter.messages().size(), 2);
    QVERIFY(prompter.messages().last().contains("missing.db3"));
    QCOMPARE(bytes(path("bad.db3")), before);
    QVERIFY(workingCopies().isEmpty());
    // A refused file is not held: it can be opened once repaired.
    QVERIFY(QFile::remove(path("bad.db3")));
    // QFile::copy does not overwrite, so the damaged file had to be removed first. The same
    // JournalFile then opens the same path, which it could not do if the refusal had kept a hold
    // on it.
    QVERIFY(QFile::copy(journal("good.db3"), path("bad.db3")));
    QVERIFY(j.openFile(path("bad.db3")));
}

void TestJournalFile::fileThatIsNoJournalIsNamedSo_data()
{
    QTest::addColumn<QStringList>("statements");   // building the file; none: an empty file
    QTest::addColumn<QString>("reason");
    // SQLite takes a file of zero length for a valid empty database, so what is missing is the
    // table and not the file format.
    QTest::newRow("empty file") << QStringList() << "no such table: students";
    QTest::newRow("another program's database")
        << QStringList{"create table contacts (name text, phone text)", "insert into contacts values ('Иванов', '123')"}
        << "no such table: students";
    QTest::newRow("journal without students")
        << QStringList{"create table properties (listtype int)", "create table disciplines (id int)"}
        << "no such table: students";
    // Here the table is found but lacks the columns of a journal. The expected text stops before
    // the column name, so the test doesn't depend on which column is looked up first.
    QTest::newRow("students of another shape") << QStringList{"create table students (id integer, name text)"}
                                               << "no such column";
}

void TestJournalFile::fileThatIsNoJournalIsNamedSo()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, reason);
    const QString file = path("чужой.db3");
    {
        // Creates the file with no contents. The block closes it before SQLite opens it below.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    if (!statements.isEmpty()) {
        // OPEN_READWRITE without the create flag needs the file to exist already. The connection
        // ends with this block, so the bytes remembered afterwards are final.
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        for (const QString &sql : statements)
            db.exec(sql.toStdString());
    }
    const QByteArray before = bytes(file);

    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(!j.openFile(file));
    QVERIFY(!j.isOpen());
    QCOMPARE(prompter.messages().size(), 1);
    const QString message = prompter.messages().first();
    // The text for the user comes first and the SQLite reason after it; the reason is checked on
    // its own below, as it differs from row to row.
    QVERIFY2(message.startsWith("Файл «" + QDir::toNativeSeparators(file) + "» не является журналом этой программы.\n\n"
                                "Техническая причина: "),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(bytes(file), before);
    QVERIFY(workingCopies().isEmpty());
}

void TestJournalFile::openCommandCancelledLeavesNothingOpen()
{
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(journal("j.db3")));
    prompter.answer(QMessageBox::No); // the save question of the open command
    prompter.chooseOpenFile(QString()); // then the open dialog is cancelled
    QVERIFY(!j.openJournal());
    // The open command closes the current journal before it shows the file dialog. Cancelling the
    // dialog therefore does not bring the old journal back.
    QVERIFY(!j.isOpen());
    QCOMPARE(prompter.fileDialogs().size(), 1);
    QCOMPARE(prompter.fileDialogs().first().filter, "Файл журналов (*.db3);;Все файлы (*)");

    // The same JournalFile must still be usable after the cancelled command.
    prompter.chooseOpenFile(journal("k.db3", "3"));
    QVERIFY(j.openJournal());
    QCOMPARE(j.kind(), 3);
}

void TestJournalFile::failedSaveKeepsTargetAndJournal()
{
    const QString file = journal("j.db3");
    const QByteArray before = bytes(file);
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    addCard(j, "Второй");

    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    QVERIFY(!j.save());
    // Put back before the checks, as a failing check leaves the function at once.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(prompter.messages().size(), 1);
    QVERIFY(prompter.messages().first().startsWith("Не удалось сохранить журнал в файл"));
    QCOMPARE(bytes(file), before);
    QVERIFY(j.isOpen());
    // The card is still unsaved, so the journal must go on asking at the close.
    QVERIFY(j.isModified());

    // A folder that does not exist, and a folder in place of the file.
    prompter.chooseSaveFile(path("no/such/folder/x.db3"));
    QVERIFY(!j.saveAs());
    // A folder takes the name the journal would get, so the file can't be put there.
    QVERIFY(QDir(dir_->path()).mkdir("taken.db3"));
    prompter.chooseSaveFile(path("taken.db3"));
    QVERIFY(!j.saveAs());
    // One message for the failed save() and one for each failed saveAs().
    QCOMPARE(prompter.messages().size(), 3);
    // A failed saveAs() must not move the journal to the new name, or the next save() would go to
    // a place that can't be written.
    QCOMPARE(j.fileName(), file);
    QCOMPARE(j.caption(), "Градикс - [j.db3]");

    // "Да" with a failing save keeps the journal open.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
    prompter.answer(QMessageBox::Yes);
    QVERIFY(!j.close());
    QVERIFY(j.isOpen());
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(bytes(file), before);
}

void TestJournalFile::secondCopyIsRefused()
{
    const QString file = journal("j.db3");
    // Each JournalFile has its own prompter, so the question can be tied to the one that came
    // second.
    ScriptedPrompter prompterA, prompterB;
    JournalFile a(prompterA), b(prompterB);
    QVERIFY(a.openFile(file));
    // Another spelling of the same path is the same journal; not wanted read-only.
    prompterB.answer(QMessageBox::No);
    // "tmp/../j.db3" leads to the same file as "j.db3". Comparing the paths as plain text would
    // take them for two journals and let both save over each other.
    QVERIFY(!b.openFile(path("tmp/../j.db3")));
    QCOMPARE(prompterB.questions().size(), 1);
    QVERIFY(prompterB.questions().first().text.contains("открыт пользователем"));
    QVERIFY(!b.isOpen());

    QVERIFY(a.CloseJournal(false));
    QVERIFY(b.openFile(file));
    // Once the first has let go, the second gets the journal for writing and not just for reading.
    QVERIFY(!b.isReadOnly());
}

void TestJournalFile::workingCopiesAreUnique()
{
    ScriptedPrompter prompter;
    JournalFile a(prompter), b(prompter), c(prompter);
    QVERIFY(a.openFile(journal("a.db3")));
    QVERIFY(b.openFile(journal("b.db3")));
    QVERIFY(c.newJournal());
    // A set drops equal paths, so size 3 means all three differ. The next line checks that as many
    // files are really in the folder.
    QCOMPARE(QSet<QString>({a.workingCopyPath(), b.workingCopyPath(), c.workingCopyPath()}).size(), 3);
    QCOMPARE(workingCopies().size(), 3);
    addCard(a, "Только в А");
    // One card from journal() and one added make 2 in the first journal; the second still has its
    // 1, so the edit stayed in its own copy.
    QCOMPARE(count(a, "students"), 2);
    QCOMPARE(count(b, "students"), 1);
}

void TestJournalFile::journalWithNullsOpensAndNamesRepairedCards()
{
    create(path("nulls.db3"), journalWithNulls());
    const QByteArray before = bytes(path("nulls.db3"));
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(path("nulls.db3")));
    QCOMPARE(count(j, "students"), 4);
    // Of the 4 cards only 7 and 8 needed filling; the message below names these two and the fields
    // filled in each.
    QCOMPARE(j.repairedCards().size(), 2);
    QCOMPARE(prompter.messages(),
             QStringList({"В журнале «" + QDir::toNativeSeparators(path("nulls.db3"))
                          + "» у некоторых карточек не было значений в обязательных полях. "
                            "Эти поля заполнены значениями по умолчанию:\n"
                            "  Сидорова Анна (карточка 7): дата рождения, номер приказа об отчислении\n"
                            "  без фамилии (карточка 8): фамилия, имя, отчество, год поступления\n"
                            "Проверьте эти карточки и сохраните журнал."}));
    // The default values are only in the working copy. The file changes when the user saves, as
    // the message asks.
    QCOMPARE(bytes(path("nulls.db3")), before);
}

void TestJournalFile::diskProblemsAreToldInRussian_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("expected");   // %1: the folder at fault
    QTest::newRow("read-only folder") << "read-only folder" << "папка «%1» доступна только для чтения";
    QTest::newRow("full disk at save") << "full target" << "на диске с папкой «%1» нет места: нужно ";
    QTest::newRow("full temporary folder at opening") << "full temp" << "на диске с папкой «%1» нет места: нужно ";
#ifdef Q_OS_UNIX
    // The only row with %2, the journal file; the test fills it in first and keeps %1 for the
    // common check at the end.
    QTest::newRow("temporary folder fills during the upgrade")
        << "full during upgrade" << "Не удалось открыть журнал «%2»: на диске с папкой «%1» нет места: нужно ";
#endif
    QTest::newRow("full temporary folder while editing")
        << "full working copy" << "Изменение не записано: на диске с временной папкой «%1» нет места.";
#ifdef Q_OS_UNIX
    QTest::newRow("write fails half way") << "write fails"
                                          << "ошибка записи в папку «%1» (диск переполнен, отключён или неисправен)";
#endif
}

void TestJournalFile::diskProblemsAreToldInRussian()
{
    QFETCH(QString, fault);
    QFETCH(QString, expected);
    const QString file = journal("j.db3");
    const QByteArray before = bytes(file);
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    // The folder the message has to name. It starts as the journal's own folder, and the branches
    // change it where the fault lies elsewhere.
    QString folder = dir_->path();
    QString text;
    if (fault == "full temp") {
        folder = path("tmp");
        // Reports 4096 bytes free for the folder at fault and 2^40 bytes, 1 TiB, for the others,
        // so only one disk looks full. The lambda refers to the local variable folder; cleanup()
        // removes it after the test.
        StorageCheck::setFreeSpaceProbe([&](const QString &f) { return f == folder ? 4096 : qint64(1) << 40; });
        QVERIFY(!j.openFile(file));
        QCOMPARE(prompter.messages().size(), 1);
        text = prompter.messages().first();
        QVERIFY(text.startsWith("Не удалось создать рабочую копию журнала «" + QDir::toNativeSeparators(file) + "»: "));
        QVERIFY(workingCopies().isEmpty());
#ifdef Q_OS_UNIX
    } else if (fault == "full during upgrade") {
        // Room for the copy, none for the rebuild of the graduates.
        folder = path("tmp");
        // The size of the file and 512 bytes more: the copy fits, but the working copy can't grow
        // much during the upgrade. The same number goes to the probe and to the file size limit,
        // so the reported space and the real failure agree.
        const qint64 room = QFileInfo(file).size() + 512;
        StorageCheck::setFreeSpaceProbe([&](const QString &f) { return f == folder ? room : qint64(1) << 40; });
        // By default this signal ends the process when a write passes the limit. Once it is
        // ignored, the write fails with an error that the program can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the soft
        // one again afterwards.
        small.rlim_cur = rlim_t(room);
        setrlimit(RLIMIT_FSIZE, &small);
        const bool opened = j.openFile(file);
        // Restored before the first check. A QVERIFY that fails returns at once, and the limit
        // would then hold for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!opened);
        QCOMPARE(prompter.messages().size(), 1);
        text = prompter.messages().first();
        // Replaces %1 by the text "%1" and %2 by the file name in one pass. The placeholder for
        // the folder survives this way, and the check at the end can fill it in as for the other
        // rows.
        expected = expected.arg("%1", QDir::toNativeSeparators(file));
        QVERIFY(workingCopies().isEmpty());
#endif
    } else {
        QVERIFY(j.openFile(file));
        addCard(j, "Второй");
        if (fault == "full working copy") {
            folder = path("tmp");
            // Caps the database at the number of pages it has now. SQLite then reports it as full
            // as soon as it needs another page, without the disk being filled.
            j.database().exec("PRAGMA max_page_count=" + std::to_string(j.database().execAndGet("PRAGMA page_count").getInt()));
            try {
                // Free room in existing pages may still take some cards, hence the loop. Each name
                // is 4000 letters of two bytes in UTF-8, 8000 bytes, so 1000 rounds would need
                // about 8 MB.
                for (int i = 0; i < 1000; ++i)
                    addCard(j, QString(4000, u'Ж'));
                QFAIL("the changes were written");
            } catch (const JournalError &e) {
                text = e.text();
            }
        } else {
            QString target = file;
            if (fault == "read-only folder") {
                QVERIFY(QDir(dir_->path()).mkdir("ro"));
                folder = path("ro");
                target = path("ro/j.db3");
                // Read and enter, but not write: the folder can be looked into, yet no file can be
                // created there. cleanup() gives the permission back.
                QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            } else if (fault == "full target") {
                // The folder is the journal's own here and the target stays the journal's file, so
                // this row goes through save() and not saveAs().
                StorageCheck::setFreeSpaceProbe([&](const QString &f) { return f == folder ? 4096 : qint64(1) << 40; });
            }
#ifdef Q_OS_UNIX
            // Declared outside the condition because the value is needed again after the save to
            // restore the limit.
            rlimit old{};
            if (fault == "write fails") {
                // The disk fills while the journal is being written.
                std::signal(SIGXFSZ, SIG_IGN);
                getrlimit(RLIMIT_FSIZE, &old);
                rlimit small = old;
                // Writing fails once a file would pass 8192 bytes, so the save has begun when the
                // error comes.
                small.rlim_cur = 8192;
                setrlimit(RLIMIT_FSIZE, &small);
            }
#endif
            // Queued for each fault that gets here, but only the read-only folder row leads to a
            // dialog: it is the one whose target differs from the file.
            prompter.chooseSaveFile(target);
            // The result is kept and not checked on the spot, so that the file size limit is
            // lifted before a check can leave the function.
            const bool saved = target == file ? j.save() : j.saveAs();
#ifdef Q_OS_UNIX
            if (fault == "write fails")
                setrlimit(RLIMIT_FSIZE, &old);
#endif
            QVERIFY(!saved);
            QCOMPARE(prompter.messages().size(), 1);
            text = prompter.messages().first();
            QVERIFY(text.startsWith("Не удалось сохранить журнал в файл «" + QDir::toNativeSeparators(target) + "»: "));
            QVERIFY(text.endsWith("Журнал остаётся открытым, изменения не сохранены."));
            QVERIFY(j.isModified());
            // Matters for the read-only folder; in the other rows no "ro" folder exists and this
            // holds by itself.
            QVERIFY(!QFileInfo::exists(path("ro/j.db3")));
        }
    }
    // Fills %1 with the folder in its native spelling, as the messages show it.
    QVERIFY2(text.contains(expected.arg(QDir::toNativeSeparators(folder))), qPrintable(text));
    // Russian words only: whatever Latin letters there are belong to the paths.
    QString words = text;
    // Removes each quoted path, from « to the nearest ». A Latin letter that remains would come
    // from an untranslated system or SQLite error.
    words.remove(QRegularExpression("«[^»]*»"));
    QVERIFY2(!words.contains(QRegularExpression("[A-Za-z]")), qPrintable(text));
    // Holds for all rows, whether the fault struck at opening, while editing or while saving.
    QCOMPARE(bytes(file), before);
}

// Runs the tests under QCoreApplication, without a display. The .moc file is included because the
// Q_OBJECT class is declared in this .cpp file and not in a header.
QTEST_GUILESS_MAIN(TestJournalFile)
#include "test_journal_file.moc"

QString TestJournalFile::sqlite(const QString &file, const std::string &sql)
{
    // Opened for writing as well, since SQLite may have to recover a log or rollback journal
    // before it can read. The file is not created if missing: the constructor throws. Only the
    // first column of the first row is returned.
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
    return QString::fromStdString(db.execAndGet(sql).getString());
}

void TestJournalFile::writeAheadLogIsTakenInAndChangesAreSaved()
{
    // Another program keeps the journal in write-ahead-log mode; its last card is still in
    // the log beside the file.
    const QString file = journal("wal.db3");
    {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        // SQLite stores this mode in the file itself, so it outlasts the connection that is closed
        // at the end of the block.
        db.exec("PRAGMA journal_mode=WAL");
    }
    ScriptedPrompter prompter;
    {
        JournalFile j(prompter);
        // These cards are saved through JournalFile into a file in WAL mode. They get ids 4 and 5,
        // and the block closes the journal before the log is made.
        QVERIFY(j.openFile(file));
        addCard(j, "Второй");
        addCard(j, "Третий");
        QVERIFY(j.save());
    }
    leaveWriteAheadLog(file, {R"(insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred,
        dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num)
        values ('Из журнала записи', '', '', '', '', '', '', '', '', '', '', '', '', ''))"});
    // The header of a write-ahead log takes 32 bytes. A longer file holds at least part of a
    // frame, so there really is something for the opening to take in.
    QVERIFY(QFileInfo(file + "-wal").size() > 32);

    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    // Three cards in the file and one that is only in the log. Copying the file without its log
    // would give 3.
    QCOMPARE(count(j, "students"), 4);
    // The working copy does not keep the WAL mode of its source, so its changes don't go to a log
    // of its own.
    QCOMPARE(QString::fromStdString(j.database().execAndGet("PRAGMA journal_mode").getString()), "delete");
    j.workQuery().exec("delete from students where FIO='Второй'");
    QVERIFY(j.save());
    QVERIFY(j.close());
    QVERIFY2(prompter.messages().isEmpty(), qPrintable(prompter.messages().join('\n')));

    // The file alone holds everything, and it is still in the office's mode.
    QVERIFY(!QFileInfo::exists(file + "-wal") || QFileInfo(file + "-wal").size() == 0);
    // "Первый" (3), "Третий" (5) and the card from the log (6); "Второй" (4) deleted.
    QCOMPARE(sqlite(file, "select group_concat(id, ',') from (select id from students order by id)"), "3,5,6");
    // The save must carry the mode of the file over, although the working copy was in "delete"
    // mode.
    QCOMPARE(sqlite(file, "PRAGMA journal_mode"), "wal");
    QCOMPARE(sqlite(file, "PRAGMA integrity_check"), "ok");
}

void TestJournalFile::hotJournalIsPlayedBackBeforeTheCopy()
{
    const QString file = journal("hot.db3");
    // An unfinished transaction of 300 cards, each with 1000 letters of two bytes, about 600,000
    // bytes of text in all.
    QStringList halfWritten;
    for (int i = 0; i < 300; ++i)
        halfWritten << QString(R"(insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred,
            dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num)
            values ('Недописанный %1', '%2', '', '', '', '', '', '', '', '', '', '', '', ''))")
                           .arg(i)
                           .arg(QString(1000, u'Ж'));
    leaveHotJournal(file, halfWritten);
    // Checks the starting point: without a hot journal beside the file, the rest would pass
    // without testing anything.
    QVERIFY(SqliteFiles::hasHotJournal(file));

    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    // Only the graduate from journal() is left; none of the 300 cards of the broken-off
    // transaction may show up.
    QCOMPARE(count(j, "students"), 1);
    // Either outcome is accepted: the rollback journal is gone, or it is still there but no longer
    // asks to be played back.
    QVERIFY(!QFileInfo::exists(file + "-journal") || !SqliteFiles::hasHotJournal(file));
    addCard(j, "Второй");
    QVERIFY(j.save());
    QVERIFY(j.close());
    QVERIFY(!SqliteFiles::hasHotJournal(file));
    QCOMPARE(sqlite(file, "PRAGMA integrity_check"), "ok");
    QCOMPARE(sqlite(file, "select count(*) from students"), "2");
}

void TestJournalFile::saveRefusesAJournalWithALeftoverBesideIt_data()
{
    // The suffix SQLite adds to the database name; the test joins it to the path and also uses it
    // to choose how the leftover is made.
    QTest::addColumn<QString>("leftover");
    QTest::newRow("hot rollback journal") << "-journal";
    QTest::newRow("write-ahead log with changes") << "-wal";
}

void TestJournalFile::saveRefusesAJournalWithALeftoverBesideIt()
{
    QFETCH(QString, leftover);
    const QString file = journal("j.db3");
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    addCard(j, "Второй");

    // Meanwhile another SQLite program wrote into the journal and stopped half way.
    const QString other = journal("other.db3");
    // Used only for the log. The hot journal gets a larger change, 300 notes of 4000 bytes each,
    // for card 3 from journal().
    const QStringList change{"update students set FIO='Чужой'"};
    if (leftover == "-journal") {
        QStringList many;
        for (int i = 0; i < 300; ++i)
            many << QString("insert into notes (note, student_id) values ('%1', 3)").arg(QString(2000, u'Ж'));
        leaveHotJournal(other, many);
    } else {
        leaveWriteAheadLog(other, change);
    }
    // The leftover is made beside another journal and only then copied here, so the journal's own
    // file stays as it was when it was opened.
    QVERIFY(QFile::copy(other + leftover, file + leftover));
    // Both are remembered: the refusal must leave the leftover as it is too, since it may hold the
    // only copy of the other program's changes.
    const QByteArray before = bytes(file), left = bytes(file + leftover);

    QVERIFY(!j.save());
    QCOMPARE(prompter.messages().size(), 1);
    const QString message = prompter.messages().first();
    // The message must name the leftover with its full path, so the user can tell which file
    // stands in the way.
    QVERIFY2(message.contains("«" + QDir::toNativeSeparators(file + leftover) + "»"), qPrintable(message));
    QVERIFY2(message.contains("журнал не перезаписан"), qPrintable(message));
    QCOMPARE(bytes(file), before);
    QCOMPARE(bytes(file + leftover), left);
    QVERIFY(j.isModified());
}

void TestJournalFile::halfSaveLeftBesideTheJournalIsRemoved()
{
    const QString file = journal("j.db3");
    // A program ended while saving: its temporary file, half written.
    const QString half = path(".j.db3.gradix-save");
    {
        QFile f(half);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Cut off after 1000 bytes, so it can't pass for a whole journal.
        f.write(bytes(file).left(1000));
    }
    QFile other(file + ".backup");  // the user's own, no save's
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("SQLite format 3");
    other.close();
    {
        // Another program holds the journal: its save may be going on; nothing is touched.
        std::unique_ptr<JournalLock> held = JournalLock::tryAcquire(file).lock;
        // These are declared after the lock in the same block, so they are destroyed before it is
        // released.
        ScriptedPrompter prompter;
        JournalFile j(prompter);
        QVERIFY(j.openForReading(file));
        QVERIFY(QFileInfo::exists(half));
    }
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    // The lock is free again, so this opening gets the journal for writing and may clear the
    // half-written file away. The user's .backup beside it must stay.
    QVERIFY(j.openFile(file));
    QVERIFY(!QFileInfo::exists(half));
    QVERIFY(QFileInfo::exists(file + ".backup"));
    // A save leaves nothing beside the journal.
    addCard(j, "Второй");
    QVERIFY(j.save());
    // QDir::Hidden is needed, as the temporary file of a save begins with a dot and would not be
    // listed otherwise. The .lock file is expected because the journal is still open here.
    QCOMPARE(QDir(dir_->path()).entryList({"*j.db3*"}, QDir::Files | QDir::Hidden),
             (QStringList{"j.db3", "j.db3.backup", "j.db3.lock"}));
}

void TestJournalFile::rowsOfDeletedCardsAreListed()
{
    const QString file = journal("j.db3");
    {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        // The row points to card 77, while the only card in this journal is 3.
        run(db, {"insert into disciplines (name, ball, student_id) values ('Математика', 5, 77)"});
    }
    ScriptedPrompter prompter;
    JournalFile j(prompter);
    QVERIFY(j.openFile(file));
    // Finding such rows does not stop the opening; the user is told once, with the card number,
    // the table and the number of rows.
    QCOMPARE(prompter.messages().size(), 1);
    QVERIFY2(prompter.messages().first().contains("остались строки удалённых ранее карточек"),
             qPrintable(prompter.messages().first()));
    QVERIFY(prompter.messages().first().contains("карточка 77: дисциплины, строк: 1"));
    // The stray row is no longer in the open journal after the opening.
    QCOMPARE(count(j, "disciplines"), 0);
}
