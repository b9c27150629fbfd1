/*
 * Runs the command-line jobs that import, export, show and print a journal, and judges each run by
 * its exit code, its two output streams and the files on disk. Before a test or data row, init()
 * builds a fresh temporary folder with a new journal and a card template. A test writes its input
 * there, passes the arguments to CliRun::of, then reads the journal through a separate SQLite
 * connection or compares its raw bytes with a copy taken earlier. Slots ending in _data supply
 * rows to the slot of the same name. Two tests also change process-wide state, an SQLite hook and
 * the current folder, and undo it before their checks.
 */
#include "cli/CliRun.h"
#include "core/InstallFolder.h"
#include "core/Windows1251.h"
#include "exchange/WorkbookFixtures.h"
#include "journal/JournalLock.h"
#include "journal/TGradixZQuery.h"

#include <QTemporaryDir>
#include <QtTest>
#include <SQLiteCpp/Database.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace WorkbookFixtures;

// Qt Test calls init() and cleanup() around every data row, not just around each slot, so no row
// sees a journal changed by the row before it.
class TestExchangeCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void importCsvThenExportGivesLinesBack();
    void importXls_data();
    void importXls();
    void importXlsGoesOnPastAnEmptyRow_data();
    void importXlsGoesOnPastAnEmptyRow();
    void importCsvByItsHeader();
    void importXlsByItsHeaderRow();
    void isecubRoundTrip();
    void exportDbf();
    void failedCommitIsNotSaved();
    void templateOption_data();
    void templateOption();
    void missingJournalTemplateIsTold();
    void badFileLeavesJournalUnchanged_data();
    void badFileLeavesJournalUnchanged();
    void wrongArguments_data();
    void wrongArguments();
    void readingJobsWorkWhileTheJournalIsHeld_data();
    void readingJobsWorkWhileTheJournalIsHeld();
    void outputOverTheJournalIsRefused_data();
    void outputOverTheJournalIsRefused();

private:
    QString path(const QString &name) const { return dir_->filePath(name); }
    // Writes the text in Windows-1251 and returns the full path, ready to be used as a command
    // argument. The file is not opened in text mode, so line breaks go out exactly as given and
    // callers spell out \r\n. A file of the same name is replaced.
    QString write(const QString &name, const QString &text)
    {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(Windows1251::encode(text));
        return path(name);
    }
    // A file that cannot be opened gives an empty array, the same as an empty file. A test that
    // must tell the two apart also asks whether the file exists.
    QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns the first field of every row as text, in query order, so a query joins several
    // columns with || to check them as one string. The read-only connection lives only for this
    // call and is closed before the next command opens the journal.
    QStringList column(const QString &sql)
    {
        SQLite::Database db(journal_.toStdString(), SQLite::OPEN_READONLY);
        TGradixZQuery q(db);
        QStringList values;
        for (q.open(sql); !q.eof(); q.next())
            values << q.text(0);
        q.close();
        return values;
    }

    // Held by pointer so that init() can replace it; the assignment deletes the previous folder
    // and all its contents.
    std::unique_ptr<QTemporaryDir> dir_;
    QString journal_;
    QString template_;
    QByteArray oldTmpDir_;
};

void TestExchangeCommands::init()
{
    InstallFolder::setPath(GRADIX_BIN_DIR);
    // The folder is created before TMPDIR is redirected, so it lands in the system's temporary
    // folder and not inside an earlier test's.
    dir_ = std::make_unique<QTemporaryDir>();
    // The subfolder must exist before TMPDIR names it. Temporary files that honour the variable
    // then stay inside the test folder and disappear with it.
    QDir(dir_->path()).mkdir("tmp");
    oldTmpDir_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", path("tmp").toUtf8());

    journal_ = path("группа.db3");
    QFile::copy(GRADIX_BIN_DIR "/template.db3", journal_);
    // QFile::copy carries the source's permissions over, so a read-only installed template would
    // otherwise give a journal that cannot be written.
    QFile::setPermissions(journal_, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The inner block closes this connection before a command opens the same file.
        SQLite::Database db(journal_.toStdString(), SQLite::OPEN_READWRITE);
        TGradixZQuery q(db);
        // The journal is left with a single properties row whose template name is Экономика.
        // missingJournalTemplateIsTold() depends on that name when it imports without --template.
        q.exec("delete from properties");
        q.exec("insert into properties (template_name, listtype, end_year, first_number, pract_units) "
               "values ('Экономика', 2, 2011, 1, 0)");
    }
    // Every text column the journal cannot leave empty comes from the template.
    template_ = write("Экономика.dtmpl",
                      "[student]\r\nSpecialnostEdit=Экономика\r\nKvalifyEdit=Экономист\r\nDiplomSNEdit=ВСГ\r\n"
                      "VKRMemo=-\r\nGakMemo=-\r\nDocMemo=-\r\nDocNEdit=-\r\nSchoolMemo=-\r\nUzPMemo=-\r\n"
                      "UzEMemo=-\r\nSpecializyEdit=-\r\nPrikazNumEdit=-\r\n"
                      "DiscCount=2\r\nDisc_1_1=Математика\r\nDisc_1_3=108\r\nDisc_1_5=5\r\nDisc_2_1=История\r\n"
                      "Disc_2_5=4\r\n");
}

void TestExchangeCommands::cleanup()
{
    // Without this the next init() would create its folder inside the old folder's tmp, and the
    // assignment to dir_ would then delete the new folder together with the old one.
    qputenv("TMPDIR", oldTmpDir_);
}

void TestExchangeCommands::importCsvThenExportGivesLinesBack()
{
    // The second graduate's sex is left empty, yet the checks below expect Ж for her, so the
    // import has to fill it in. The dative names they compare are not in the file either.
    const QString csv =
        write("выпуск.csv", "Фамилия;Имя;Отчество;Пол\r\nИванов;Иван;Иванович;М\r\nПетрова;Анна;Сергеевна;\r\n");
    CliRun r = CliRun::of({"import-csv", journal_, csv, "--separate", "--header", "--template", template_});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.startsWith("Импортировано выпускников: 2.\nПропущены строки:\nстрока 1: заголовок\n"),
             qPrintable(r.out));
    QCOMPARE(column("select FIO || '|' || sex || '|' || dat_FIO || '|' || specialnost from students order by id"),
             (QStringList{"Иванов Иван Иванович|М|Иванову Ивану Ивановичу|Экономика",
                          "Петрова Анна Сергеевна|Ж|Петровой Анне Сергеевне|Экономика"}));
    // Two graduates with the template's two disciplines each make four rows.
    QCOMPARE(column("select count(*) from disciplines"), QStringList{"4"});

    r = CliRun::of({"show", journal_});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The output is cut into lines so that the loop compares whole lines: a value followed by
    // extra text does not pass as the expected one.
    const QStringList shown = r.out.split('\n');
    QVERIFY(r.out.contains("Выпускников: 2\n"));
    for (const char *line : {"FIOEdit=Иванов Иван Иванович", "DFIOEdit=Иванову Ивану Ивановичу", "SexBox=М",
                             "FIOEdit=Петрова Анна Сергеевна", "SexBox=Ж", "SpecialnostEdit=Экономика",
                             "DiscCount=2", "Disc_1_1=Математика", "Disc_1_5=5", "Disc_2_5=4"})
        QVERIFY2(shown.contains(QString::fromUtf8(line)), line);

    // The output name has no extension here and the result is read from реестр.csv, so this job
    // adds the extension. The export-isecub test below shows a job that keeps the name as given.
    r = CliRun::of({"export-csv", journal_, path("реестр"), "--separate", "--degree", "Бакалавр", "--index", "К"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QStringList lines = Windows1251::decode(bytes(path("реестр.csv"))).split("\r\n");
    QCOMPARE(lines.size(), 4); // header, two graduates, the empty text after the last break
    // Fields count from zero, so mid(3, 3) takes fields 3, 4 and 5, which are the name parts that
    // --separate keeps apart. Field 9 is the short form of the --degree value, and field 35 the
    // dative name made at import.
    QCOMPARE(lines.at(1).split(';').mid(3, 3), (QStringList{"Иванов", "Иван", "Иванович"}));
    QCOMPARE(lines.at(2).split(';').mid(3, 3), (QStringList{"Петрова", "Анна", "Сергеевна"}));
    QCOMPARE(lines.at(1).split(';').at(9), QString("Б"));
    QCOMPARE(lines.at(2).split(';').at(35), QString("Петровой Анне Сергеевне"));
}

void TestExchangeCommands::importXls_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xls") << "книга.xls";
    QTest::newRow("xlsx") << "книга.xlsx";
}

void TestExchangeCommands::importXls()
{
    QFETCH(QString, name);
    // Cells are keyed by row and column counted from one, matching the numbers given to
    // --first-row and --column. The dates come in two spellings that must both be stored as
    // year-month-day, and the second graduate has no cell in column 28, so the template's mark has
    // to show through.
    const Cells cells{{{2, 1}, "Иванов Иван Иванович"}, {{2, 2}, "25.06.1990"}, {{2, 28}, "5"},
                      {{3, 1}, "Петрова Анна Сергеевна"}, {{3, 2}, "5 июня 1991 г."}};
    // A name ending in .xlsx does not end in .xls, so this test is enough to pick the writer.
    if (name.endsWith(".xls")) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file object goes out of scope at the end of this block, which flushes and closes the
        // workbook before the command reads it.
        f.write(xlsBytes(cells));
    } else {
        QVERIFY(writeXlsx(path(name), cells));
    }
    const CliRun r = CliRun::of({"import-xls", journal_, path(name), "--first-row", "2", "--template", template_,
                                 "--column", "Фамилия, имя и отчество=1", "--column", "Дата рождения=2",
                                 "--column", "Математика=28"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(column("select FIO || '|' || birth_date || '|' || kvalify from students order by id"),
             (QStringList{"Иванов Иван Иванович|1990-06-25|Экономист", "Петрова Анна Сергеевна|1991-06-05|Экономист"}));
    // The sheet's mark over the template's; where the sheet has none, the template's mark
    // and hours, as the CSV import gives them; nothing chosen for the thesis.
    QCOMPARE(column("select name || ':' || ball || ':' || time_all from disciplines order by id"),
             (QStringList{"Математика:5:108", "История:4:0", "Математика:5:108", "История:4:0"}));
    QCOMPARE(column("select diplom_mark || ':' || gak_mark from students"), (QStringList{"-1:-1", "-1:-1"}));

    // The same workbook again: both are in the journal already, listed and left out.
    const CliRun again = CliRun::of({"import-xls", journal_, path(name), "--first-row", "2", "--template",
                                     template_, "--column", "Фамилия, имя и отчество=1", "--column",
                                     "Дата рождения=2"});
    // Leaving out duplicates is not a failure, so the exit code stays 0. The list shows the date
    // as 05.06.1991 although the cell spells the month out, which means it is printed from the
    // parsed value.
    QVERIFY2(again.code == 0, qPrintable(again.err));
    QVERIFY2(again.out.contains("пропущены") && again.out.contains("строка 3: Петрова Анна Сергеевна, 05.06.1991"),
             qPrintable(again.out));
    QCOMPARE(column("select count(*) from students"), QStringList{"2"});
}

// A workbook whose first row names its columns in the words of the field list and the
// template: --header-row takes them without column numbers.
void TestExchangeCommands::importXlsByItsHeaderRow()
{
    // The headings differ from the known names in letter case and in a doubled space, and must
    // still match. Column 1 has a heading that belongs to no field and is passed over. The sheet's
    // mark 4 replaces the template's 5 for Математика, while История keeps its 4 from the
    // template.
    const Cells cells{{{1, 1}, "№"}, {{1, 2}, "ФАМИЛИЯ, ИМЯ И ОТЧЕСТВО"}, {{1, 3}, "Дата  рождения"},
                      {{1, 4}, "математика"}, {{2, 1}, "1"}, {{2, 2}, "Иванов Иван Иванович"},
                      {{2, 3}, "25.06.1990"}, {{2, 4}, "4"}};
    QVERIFY(writeXlsx(path("книга.xlsx"), cells));
    const CliRun r = CliRun::of({"import-xls", journal_, path("книга.xlsx"), "--header-row", "1", "--first-row", "2",
                                 "--template", template_});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains("«Фамилия, имя и отчество»=2") && r.out.contains("«Математика»=4"), qPrintable(r.out));
    QCOMPARE(column("select FIO || '|' || birth_date from students"), QStringList{"Иванов Иван Иванович|1990-06-25"});
    QCOMPARE(column("select name || ':' || ball from disciplines order by id"),
             (QStringList{"Математика:4", "История:4"}));
}

// A colleague's export: numbered, the name in three fields, a birth date, sex and the
// insurance number. With --header it is read by the names; the number is listed as
// not imported. Imported again, the same people are listed and left out unless told.
void TestExchangeCommands::importCsvByItsHeader()
{
    const QString csv = write("список.csv", "№;Фамилия;Имя;Отчество;Дата рождения;Пол;СНИЛС\r\n"
                                            "1;Абрамов;Кирилл;Андреевич;12.04.2006;М;123-456-789 01\r\n"
                                            "2;Белова;Дарья;Сергеевна;01.09.2005;Ж;\r\n");
    // There is no --separate here: the three name headings alone make the import join the surname,
    // first name and patronymic into one FIO value.
    CliRun r = CliRun::of({"import-csv", journal_, csv, "--header", "--template", template_});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains("Не импортируются столбцы: 1 «№»"), qPrintable(r.out));
    QVERIFY2(r.out.contains("2 «Фамилия», 3 «Имя», 4 «Отчество», 5 «Дата рождения», 6 «Пол (М или Ж)», 7 «СНИЛС»"),
             qPrintable(r.out));
    QCOMPARE(column("select FIO || '|' || birth_date || '|' || sex from students order by id"),
             (QStringList{"Абрамов Кирилл Андреевич|2006-04-12|М", "Белова Дарья Сергеевна|2005-09-01|Ж"}));

    r = CliRun::of({"import-csv", journal_, csv, "--header", "--template", template_});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains("Уже есть в журнале, пропущены") && r.out.contains("строка 2: Абрамов Кирилл Андреевич, "
                                                                               "12.04.2006\nстрока 3: Белова"),
             qPrintable(r.out));
    QVERIFY2(r.out.contains("Импортировано выпускников: 0."), qPrintable(r.out));
    QCOMPARE(column("select count(*) from students"), QStringList{"2"});

    r = CliRun::of({"import-csv", journal_, csv, "--header", "--keep-duplicates", "--template", template_});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The two graduates already stored plus the two added again make four; the option turns the
    // duplicate check off instead of replacing the old rows.
    QCOMPARE(column("select count(*) from students"), QStringList{"4"});
}

void TestExchangeCommands::isecubRoundTrip()
{
    // The first line is the format's marker and the second a heading, so data begins on the third.
    // Dates are day first: 01/02/1990 must become 1990-02-01, which a month-first reading would
    // turn into January.
    const QString file = write("экуб.txt", "ISECUB\r\nзаголовки\r\n"
                                           "Иванов,Иван,Иванович,01/02/1990,АБ 123456,25/06/2011,\"Математика\",5,\r\n");
    CliRun r = CliRun::of({"import-isecub", journal_, file});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(column("select FIO || '|' || birth_date || '|' || vid_date from students"),
             QStringList{"Иванов Иван Иванович|1990-02-01|2011-06-25"});

    // The file is the one named, whatever its extension.
    r = CliRun::of({"export-isecub", journal_, path("обратно.isecub"), "--template", template_});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(path("обратно.csv")));
    const QString text = Windows1251::decode(bytes(path("обратно.isecub")));
    // The export writes dates with dots and the day first, so the value has gone from 01/02/1990
    // through 1990-02-01 to 01.02.1990 without day and month changing places.
    QVERIFY(text.startsWith("BirthDayEdit=01.02.1990;"));
    QVERIFY(text.contains(";DiplomSNEdit=АБ 123456;"));
    QVERIFY(text.endsWith(";\r\n"));
}

void TestExchangeCommands::exportDbf()
{
    // Without --separate the whole name is one field, followed by the sex.
    write("выпуск.csv", "Ёлкина Юлия Эдуардовна;Ж\r\n");
    QCOMPARE(CliRun::of({"import-csv", journal_, path("выпуск.csv"), "--template", template_}).code, 0);
    const CliRun r = CliRun::of({"export-dbf", journal_, path("реестр.dbf")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QByteArray dbf = bytes(path("реестр.dbf"));
    QVERIFY(dbf.contains(Windows1251::encode(u"Ёлкина Юлия Эдуардовна")));
    // Offset 29 of a dBase header is the language driver byte, from which a reader picks the code
    // page for the text, so it has to agree with the Windows-1251 name found above. The casts
    // matter because char may be signed, and 0xC9 would then compare as a negative number.
    QCOMPARE(uchar(dbf.at(29)), uchar(0xC9));
}

namespace {
// Every connection the process opens from now on checks foreign keys: a deferred one then
// fails the import's commit, as a full temporary folder does.
int checkForeignKeys(sqlite3 *db, char **, const void *)
{
    // SQLite keeps this setting per connection, so it has to be made as each one opens. The result
    // code is passed back because SQLite makes the opening fail if an automatic extension returns
    // an error.
    return sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
}
} // namespace

void TestExchangeCommands::failedCommitIsNotSaved()
{
    {
        SQLite::Database db(journal_.toStdString(), SQLite::OPEN_READWRITE);
        // commit_parent stays empty, so every row the trigger adds to commit_child points at
        // nothing. As the key is deferred, the inserts themselves succeed and SQLite reports the
        // violation only at COMMIT, after the import has done all its work.
        db.exec("create table commit_parent (id integer primary key);"
                "create table commit_child (parent integer references commit_parent(id) deferrable initially deferred);"
                // On a list table: opening a journal rebuilds `students` without its triggers.
                "create trigger fail_at_commit after insert on disciplines begin "
                "insert into commit_child values (new.id); end;");
    }
    // Taken after the extra tables are in place and their connection is closed, so that a
    // difference can come only from the import.
    const QByteArray before = bytes(journal_);
    const QString csv = write("выпуск.csv", "Иванов;Иван;Иванович;М\r\n");
    // SQLite takes automatic extensions as plain void functions. The same pointer is needed for
    // cancelling, because registrations are found by address.
    const auto entry = reinterpret_cast<void (*)()>(&checkForeignKeys);
    sqlite3_auto_extension(entry);
    const CliRun r = CliRun::of({"import-csv", journal_, csv, "--separate", "--template", template_});
    // Cancelled before the first check: a failing QCOMPARE returns from the test at once and would
    // leave the hook active for every later connection in the process.
    sqlite3_cancel_auto_extension(entry);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("журнал остался прежним") && r.err.contains("Журнал не сохранён."), qPrintable(r.err));
    QVERIFY(!r.out.contains("Журнал сохранён"));
    QCOMPARE(bytes(journal_), before);
}

void TestExchangeCommands::templateOption_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // With code 0 the message column is unused; that row checks the stored specialnost instead.
    QTest::newRow("relative to the current folder") << "Экономика.dtmpl" << 0 << "";
    QTest::newRow("missing") << "Нет такого.dtmpl" << 1 << "Файл шаблона не найден";
    QTest::newRow("no template") << "Чужой.dtmpl" << 1 << "повреждён";
    QTest::newRow("two million disciplines") << "Огромный.dtmpl" << 1
                                             << "Огромный.dtmpl) не прочитан: DiscCount=2000000 — в списке карточки "
                                                "может быть не больше 1000 строк";
    QTest::newRow("a device") << "Ноль.dtmpl" << 1 << "Ноль.dtmpl» — не обычный файл (устройство, канал или папка)";
    QTest::newRow("a pipe") << "Канал.dtmpl" << 1 << "Канал.dtmpl» — не обычный файл (устройство, канал или папка)";
}

// A relative --template is the current folder's; one that cannot be read stops the import.
void TestExchangeCommands::templateOption()
{
    QFETCH(QString, option);
    QFETCH(int, code);
    QFETCH(QString, message);
    write("Чужой.dtmpl", "[main]\r\nx=1\r\n");
    write("Огромный.dtmpl", "[student]\r\nDiscCount=2000000\r\n"); // 42 bytes
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // command that opened it before looking at the file type would hang.
    QVERIFY(::mkfifo(QFile::encodeName(path("Канал.dtmpl")).constData(), 0600) == 0);
    // Reading /dev/zero never reaches an end. The link carries an ordinary .dtmpl name, so the
    // refusal has to come from what it points to and not from how it is called.
    QVERIFY(QFile::link("/dev/zero", path("Ноль.dtmpl")));
    const QString csv = write("выпуск.csv", "Иванов;Иван;Иванович;М\r\n");
    const QByteArray before = bytes(journal_);
    const QString current = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back before any check can
    // leave the test early. The journal and CSV paths are absolute; of the arguments, only a
    // relative --template depends on this folder.
    QDir::setCurrent(dir_->path());
    const CliRun r = CliRun::of({"import-csv", journal_, csv, "--separate", "--template", option});
    QDir::setCurrent(current);
    QCOMPARE(r.code, code);
    if (code == 0) {
        QCOMPARE(column("select specialnost from students"), QStringList{"Экономика"});
    } else {
        QVERIFY2(r.err.contains(message) && r.err.contains("Журнал не сохранён."), qPrintable(r.err));
        QCOMPARE(bytes(journal_), before);
    }
}

// The journal names a template the templates folder lacks: the import goes on, and says so.
void TestExchangeCommands::missingJournalTemplateIsTold()
{
    const QString csv = write("выпуск.csv", "Иванов;Иван;Иванович;М\r\n");
    // No --template is given, so the name stored in the journal's properties is used. The
    // Экономика.dtmpl beside the journal is not picked up: the graduate is imported with no
    // disciplines, and the notice goes to the error stream with exit code 0.
    const CliRun r = CliRun::of({"import-csv", journal_, csv, "--separate"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.err.contains("Шаблон журнала «Экономика» не найден") && r.err.contains("без дисциплин"),
             qPrintable(r.err));
    QCOMPARE(column("select count(*) from disciplines"), QStringList{"0"});
}

void TestExchangeCommands::badFileLeavesJournalUnchanged_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("binary csv") << "import-csv" << "a.csv" << QByteArray("Иванов\0\x01\x02", 9);
    // An empty array still creates the file, so the command meets a file of zero bytes and not a
    // missing one.
    QTest::newRow("empty csv") << "import-csv" << "a.csv" << QByteArray();
    QTest::newRow("renamed text as xls") << "import-xls" << "a.xls" << QByteArray("Иванов;1\r\n");
    QTest::newRow("isecub without its marker") << "import-isecub" << "a.txt" << QByteArray("Ivanov,Ivan,,,,,\r\n");
    // The marker and heading lines are in order here, so the import gets as far as the data row
    // before the mark, a word instead of a number, stops it.
    QTest::newRow("bad mark in isecub") << "import-isecub" << "a.txt" << QByteArray("ISECUB\r\nx\r\nА,Б,В,,,,\"Ф\",пять\r\n");
}

void TestExchangeCommands::badFileLeavesJournalUnchanged()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    // The rows hold bytes and not text, so they bypass write() and its conversion to Windows-1251.
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing flushes the buffer; otherwise the command could read a file still lacking its
    // content.
    f.close();
    const QByteArray before = bytes(journal_);
    const CliRun r = CliRun::of({command, journal_, path(name)});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(name) && r.err.contains("Журнал не сохранён."), qPrintable(r.err));
    QCOMPARE(bytes(journal_), before);
}

void TestExchangeCommands::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no file") << QStringList{"import-csv", "j.db3"};
    QTest::newRow("unknown option") << QStringList{"export-csv", "j.db3", "o.csv", "--fast"};
    QTest::newRow("bad degree") << QStringList{"export-dbf", "j.db3", "o.dbf", "--degree", "Доктор"};
    QTest::newRow("bad first row") << QStringList{"import-xls", "j.db3", "b.xls", "--first-row", "0"};
}

void TestExchangeCommands::wrongArguments()
{
    QFETCH(QStringList, args);
    const CliRun r = CliRun::of(args);
    // Exit code 2 means misuse, while a job that started and failed gives 1. The file names in
    // these rows are never created, so the arguments are turned down before a missing journal
    // could be reported.
    QCOMPARE(r.code, 2);
    QVERIFY(!r.err.isEmpty());
}


void TestExchangeCommands::outputOverTheJournalIsRefused_data()
{
    QTest::addColumn<QStringList>("args");   // %1: the journal, %2: the target
    QTest::addColumn<QString>("target");     // %1: the journal; "link": a hard link to it
    QTest::newRow("PDF over the journal") << QStringList{"print", "%1", "--document", "9", "--all", "--out", "%2"} << "%1";
    QTest::newRow("PDF over a hard link of the journal")
        << QStringList{"print", "%1", "--document", "9", "--all", "--out", "%2"} << "link";
    QTest::newRow("PDF over the journal's lock")
        << QStringList{"print", "%1", "--document", "9", "--all", "--out", "%2"} << "%1.lock";
    QTest::newRow("PDF as the journal's rollback journal")
        << QStringList{"print", "%1", "--document", "9", "--all", "--out", "%2"} << "%1-journal";
    // --force is given to show that it does not lift this refusal.
    QTest::newRow("register workbook over the journal")
        << QStringList{"export-frdo", "%1", "--out", "%2", "--force"} << "%1";
    QTest::newRow("dBase file over the journal") << QStringList{"export-dbf", "%1", "%2"} << "link";
}

void TestExchangeCommands::outputOverTheJournalIsRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, target);
    const QString csv = write("выпуск.csv", "Иванов Иван Иванович\r\n");
    QCOMPARE(CliRun::of({"import-csv", journal_, csv, "--template", template_}).code, 0);
    if (target == "link") {
        target = path("ссылка.dbf");
        // A hard link is a second name for the same file, so writing to it changes the journal
        // although the two paths differ. A comparison of paths alone would not notice it.
        QVERIFY(::link(QFile::encodeName(journal_).constData(), QFile::encodeName(target).constData()) == 0);
    } else {
        target.replace("%1", journal_);
    }
    // The lock file is created with text of its own so that the byte comparison at the end can
    // show it was neither overwritten nor removed.
    if (target.endsWith(".lock")) {
        QFile lock(target);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("Градикс: журнал открыт\nuser=другой\n");
    }
    // The target has already been expanded, so replacing %1 and then %2 leaves complete paths. For
    // the rollback journal row, %2 becomes the journal's path followed by -journal.
    for (QString &a : args)
        a.replace("%1", journal_).replace("%2", target);
    const QByteArray journalBefore = bytes(journal_), targetBefore = bytes(target);
    // The -journal target does not exist beforehand, and bytes() gives an empty array both for a
    // missing and for an empty file. This flag is what catches a command that leaves an empty file
    // behind.
    const bool targetExisted = QFileInfo::exists(target);

    const CliRun r = CliRun::of(args);
    QVERIFY(r.code != 0);
    QVERIFY2(r.err.contains("«" + QDir::toNativeSeparators(target) + "» не записан"), qPrintable(r.err));
    QCOMPARE(bytes(journal_), journalBefore);
    QCOMPARE(QFileInfo::exists(target), targetExisted);
    QCOMPARE(bytes(target), targetBefore);
}

void TestExchangeCommands::readingJobsWorkWhileTheJournalIsHeld_data()
{
    QTest::addColumn<QStringList>("args");   // %1: the journal, %2: the output file
    QTest::addColumn<QString>("output");     // the file it writes; empty: none
    QTest::newRow("show") << QStringList{"show", "%1"} << "";
    QTest::newRow("check") << QStringList{"check", "%1", "--document", "5", "--all"} << "";
    QTest::newRow("print") << QStringList{"print", "%1", "--document", "9", "--all", "--out", "%2"} << "out.pdf";
    QTest::newRow("export-csv") << QStringList{"export-csv", "%1", "%2"} << "out.csv";
    QTest::newRow("export-dbf") << QStringList{"export-dbf", "%1", "%2"} << "out.dbf";
    QTest::newRow("export-isecub") << QStringList{"export-isecub", "%1", "%2"} << "out.csv";
    QTest::newRow("export-frdo") << QStringList{"export-frdo", "%1", "--out", "%2", "--force"} << "out.xlsx";
}

void TestExchangeCommands::readingJobsWorkWhileTheJournalIsHeld()
{
    QFETCH(QStringList, args);
    QFETCH(QString, output);
    const QString csv = write("выпуск.csv", "Иванов Иван Иванович\r\n");
    // The import writes to the journal, so it has to finish before the test takes the lock.
    QCOMPARE(CliRun::of({"import-csv", journal_, csv, "--template", template_}).code, 0);
    // Another program has the journal open for changes.
    std::unique_ptr<JournalLock> held = JournalLock::tryAcquire(journal_).lock;
    const QByteArray lock = bytes(journal_ + ".lock"), before = bytes(journal_);
    // Rows with an empty output contain no %2, so their second replacement changes nothing.
    for (QString &a : args)
        a.replace("%1", journal_).replace("%2", path(output));

    const CliRun r = CliRun::of(args);
    // Either 0 or 1 is accepted, since the point is that the job runs on a held journal; the
    // notices below and the output file show that it did.
    QVERIFY2(r.code == 0 || r.code == 1, qPrintable(r.err));
    QVERIFY2(r.err.contains("» сейчас открыт пользователем «" + JournalLock::userName() + "»"), qPrintable(r.err));
    QVERIFY2(r.err.contains("прочитан в том виде, в каком его сохранили последний раз"), qPrintable(r.err));
    QVERIFY2(!r.err.contains("только для чтения?"), qPrintable(r.err));
    if (args.first() == "show")
        QVERIFY(r.out.contains("FIOEdit=Иванов Иван Иванович"));
    if (!output.isEmpty())
        QVERIFY(QFileInfo(path(output)).size() > 0);
    QCOMPARE(bytes(journal_ + ".lock"), lock);
    QCOMPARE(bytes(journal_), before);
    // Nor does a reading job keep a writer out while it runs: it takes no lock of its own.
    held.reset();
    // The arguments still hold the expanded paths, so the same job runs a second time, now without
    // a holder and over its own earlier output.
    QVERIFY(CliRun::of(args).err.indexOf("сейчас открыт") < 0);
    // Releasing the lock removed its file, and the job that ran afterwards must not have left a
    // new one.
    QVERIFY(!QFileInfo::exists(journal_ + ".lock"));
}

void TestExchangeCommands::importXlsGoesOnPastAnEmptyRow_data()
{
    // Called as an ordinary function, it fills the table of the test now being prepared, so both
    // tests cover the same two formats.
    importXls_data();
}

void TestExchangeCommands::importXlsGoesOnPastAnEmptyRow()
{
    QFETCH(QString, name);
    // Rows 2, 4 and 7 are filled, which leaves a single gap at row 3 and a double one at rows 5
    // and 6. An import that took an empty row for the end of the sheet would stop after the first
    // graduate.
    const Cells cells{{{2, 1}, "Иванов Иван Иванович"}, {{4, 1}, "Петрова Анна Сергеевна"},
                      {{7, 1}, "Сидоров Олег Петрович"}};
    if (name.endsWith(".xls")) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xlsBytes(cells));
    } else {
        QVERIFY(writeXlsx(path(name), cells));
    }
    const CliRun r = CliRun::of({"import-xls", journal_, path(name), "--first-row", "2", "--template", template_,
                                 "--column", "Фамилия, имя и отчество=1"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(column("select FIO from students order by id"),
             (QStringList{"Иванов Иван Иванович", "Петрова Анна Сергеевна", "Сидоров Олег Петрович"}));
    QVERIFY2(r.out.contains("Импортировано выпускников: 3.\nПропущены строки:\nстрока 3: пустая строка\n"
                            "строка 5: пустая строка\nстрока 6: пустая строка"),
             qPrintable(r.out));
}

// The printing and checking jobs lay text out: fonts need a GUI application.
QTEST_MAIN(TestExchangeCommands)
#include "test_exchange_commands.moc"
