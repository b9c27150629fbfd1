/*
 * Runs the upgrade command on journals built in a scratch folder, then checks the exit code, the
 * text on both output streams and the file left on disk. init() gives each test a new folder and a
 * TMPDIR inside it; the test builds a journal there, passes its path to run(), and afterwards
 * queries the saved file or compares its bytes. A successful run returns 0 and saves the journal,
 * while a refused one returns 1 and leaves the file byte for byte as it was. A wrong number of
 * paths returns 2.
 */
#include "cli/CliRun.h"
#include "core/ScriptedPrompter.h"
#include "journal/JournalFile.h"
#include "journal/JournalFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace JournalFixtures;

class TestUpgradeCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void upgradesAndSavesOldJournal();
    void refusedOrDamagedFileStaysAsItWas_data();
    void refusedOrDamagedFileStaysAsItWas();
    void journalOpenElsewhereIsRefused();
    void missingValuesAreRepairedAndListed();
    void wrongArguments();

private:
    static CliRun run(const QStringList &args) { return CliRun::of(args); }
    QString path(const QString &name) const { return dir_->filePath(name); }
    // Replaced by every init(), which also deletes the folder of the test before; the last one
    // goes with the test object.
    std::unique_ptr<QTemporaryDir> dir_;
    // TMPDIR as init() found it, written back by cleanup() because the environment belongs to the
    // whole process.
    QByteArray oldTmpDir_;
};

void TestUpgradeCommand::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // The folder must exist before TMPDIR names it, and being private to the test it shows just
    // the temporary files of this run.
    QDir(dir_->path()).mkdir("tmp");
    oldTmpDir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", path("tmp").toUtf8());
}

void TestUpgradeCommand::cleanup()
{
    qputenv("TMPDIR", oldTmpDir_);
}

void TestUpgradeCommand::upgradesAndSavesOldJournal()
{
    create(path("old.db3"), oldJournal());
    const CliRun r = run({"upgrade", path("old.db3")});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QVERIFY(r.out.contains("Вид журнала: 2 (Журнал группы СПО (академические справки))"));
    QVERIFY(r.out.contains("Выпускников: 2"));
    QVERIFY(r.out.contains("  templ=Экономика\n"));
    QVERIFY(r.out.contains("  end_year=2009\n"));
    QVERIFY(r.out.contains("Журнал сохранён."));

    // SQLiteCpp opens a database read-only by default, so these checks cannot alter the file or
    // create a missing one.
    SQLite::Database saved(path("old.db3").toStdString());
    QCOMPARE(saved.execAndGet("select count(*) from pragma_table_info('students')").getInt(), 44);
    QCOMPARE(saved.execAndGet("select zach_edinitsy_f from disciplines").getDouble(), 3.0);
    QCOMPARE(saved.execAndGet("select count(*) from pragma_table_info('properties') where name='end_year'")
                 .getInt(), 1);
    // The working files of the run must be gone once the journal is saved.
    QVERIFY(QDir(path("tmp")).entryList({"gradix-*"}, QDir::Files).isEmpty());
}

void TestUpgradeCommand::refusedOrDamagedFileStaysAsItWas_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("message");
    QStringList university = oldJournal();
    // Added after the statements of oldJournal(), so it changes a journal that is otherwise good
    // and leaves the kind as the one reason to refuse it.
    university << "update properties set listtype=5";
    QTest::newRow("kind 5") << university << "Файл не поддерживается данной версией программы";
    QStringList noKind = oldJournal();
    noKind << "update properties set listtype=null";
    QTest::newRow("no kind") << noKind << "Файл не поддерживается данной версией программы";
    // A real SQLite file that fails later than the text file below: it opens, but a query meets a
    // column that is not there.
    QTest::newRow("students lacks columns")
        << QStringList({"CREATE TABLE students (id INTEGER PRIMARY KEY, FIO TEXT)"}) << "no such column";
    QTest::newRow("not a database") << QStringList() << "not a database";
}

void TestUpgradeCommand::refusedOrDamagedFileStaysAsItWas()
{
    QFETCH(QStringList, sql);
    QFETCH(QString, message);
    // An empty list marks the row whose file is no database at all.
    if (sql.isEmpty()) {
        QFile f(path("j.db3"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One line is 23 bytes in UTF-8, so the file holds 6900 bytes. It must not be empty, since
        // SQLite takes an empty file for a new database. The QFile closes at the end of this
        // block, which puts the text on disk before bytes() reads it.
        f.write(QByteArray("Фамилия;Имя\r\n").repeated(300));
    } else {
        create(path("j.db3"), sql);
    }
    const QByteArray before = bytes(path("j.db3"));
    const CliRun r = run({"upgrade", path("j.db3")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Even a run that fails midway must not leave a partial report on standard output.
    QVERIFY(r.out.isEmpty());
    QCOMPARE(bytes(path("j.db3")), before);
}

void TestUpgradeCommand::journalOpenElsewhereIsRefused()
{
    create(path("j.db3"), oldJournal());
    ScriptedPrompter prompter;
    JournalFile program(prompter);
    QVERIFY(program.openFile(path("j.db3")));
    // Read after openFile(), so whatever opening does to the file is already counted in.
    const QByteArray before = bytes(path("j.db3"));
    const CliRun r = run({"upgrade", path("j.db3")});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("открыт пользователем"), qPrintable(r.err));
    // The command answers the prompt with a refusal by itself and shows both question and answer
    // on the error stream.
    QVERIFY(r.err.contains("Открыть журнал только для чтения? -> Нет"));
    QCOMPARE(bytes(path("j.db3")), before);

    // The same from another computer on a shared folder.
    QVERIFY(program.CloseJournal(false));
    QVERIFY(JournalFixtures::holdOnAnotherComputer(path("j.db3")));
    const CliRun shared = run({"upgrade", path("j.db3")});
    QCOMPARE(shared.code, 1);
    QVERIFY2(shared.err.contains("открыт пользователем «petrova» на компьютере «KANC-2»"), qPrintable(shared.err));
    // Still compared with the bytes read at the start, so closing the journal and holding it anew
    // must not have changed the file either.
    QCOMPARE(bytes(path("j.db3")), before);
}

void TestUpgradeCommand::missingValuesAreRepairedAndListed()
{
    create(path("nulls.db3"), journalWithNulls());
    const CliRun r = run({"upgrade", path("nulls.db3")});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains("Выпускников: 4\n"), qPrintable(r.out));
    // Just the repaired cards are listed, two out of four, each as number, name and filled fields.
    // Card 8 has no name to print, hence the bare space before its colon.
    QVERIFY2(r.out.contains("Исправлены карточки (пустые обязательные поля заполнены значениями по умолчанию):\n"
                            "  7 Сидорова Анна: дата рождения, номер приказа об отчислении\n"
                            "  8 : фамилия, имя, отчество, год поступления\n"),
             qPrintable(r.out));
    QVERIFY(r.out.contains("Журнал сохранён."));
    // A repair is a success with a notice: the code is 0, yet the error stream is not empty as it
    // is for a journal without gaps.
    QVERIFY(r.err.contains("у некоторых карточек не было значений в обязательных полях"));
    SQLite::Database saved(path("nulls.db3").toStdString());
    // quote() turns an empty string into '' and a null into NULL, so this tells a filled field
    // from one still missing.
    QCOMPARE(saved.execAndGet("select birth_date || '|' || quote(prikaz_num) from students where id=7").getString(),
             "01.01.1900|''");
    // Saved repaired, the journal needs no repair the next time.
    const CliRun again = run({"upgrade", path("nulls.db3")});
    QCOMPARE(again.code, 0);
    QVERIFY(!again.out.contains("Исправлены"));
}

void TestUpgradeCommand::wrongArguments()
{
    QCOMPARE(run({"upgrade"}).code, 2);
    QCOMPARE(run({"upgrade", "a.db3", "b.db3"}).code, 2);
    const CliRun missing = run({"upgrade", path("missing.db3")});
    // One path is the right number of arguments, so a file that is not there counts as a failed
    // run (1) and not as wrong usage (2).
    QCOMPARE(missing.code, 1);
    QVERIFY(missing.err.contains("missing.db3"));
}

QTEST_GUILESS_MAIN(TestUpgradeCommand)
#include "test_upgrade_command.moc"
