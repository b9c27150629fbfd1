#include "ExchangeFixtures.h"
#include "ScriptedProgress.h"

#include "cards/DeclensionAdapter.h"
#include "core/ScriptedPrompter.h"
#include "exchange/CsvImporter.h"
#include "exchange/CsvPreview.h"
#include "exchange/EditorCard.h"
#include "exchange/WholeCardWriter.h"

#include <sqlite3.h>

#include <QtTest>

using namespace ExchangeFixtures;

namespace {

TSettings sampleTemplate()
{
    TSettings t;
    for (const char *line : {"SpecialnostEdit=Экономика", "KvalifyEdit=Экономист", "SexBox=-", "DiscCount=2",
                             "Disc_1_1=Математика", "Disc_1_2=3", "Disc_1_3=108", "Disc_1_4=54", "Disc_1_5=5",
                             "Disc_2_1=История", "Disc_2_5=4", "KursCount=0"})
        t.AddLine(QString::fromUtf8(line));
    return t;
}

struct CsvRun {
    ScratchJournal j;
    ScriptedPrompter prompter;
    DeclensionAdapter declension{prompter};
    TSettings templ = sampleTemplate();

    ImportResult import(const QString &text, CsvLayout layout, ExchangeProgress *progress = nullptr,
                        CsvImporter::FirstLine firstLine = CsvImporter::FirstLine::Graduate)
    {
        return importBytes(cp1251(text), layout, progress, firstLine);
    }
    ImportResult importBytes(const QByteArray &bytes, CsvLayout layout, ExchangeProgress *progress = nullptr,
                             CsvImporter::FirstLine firstLine = CsvImporter::FirstLine::Graduate)
    {
        const QString file = writeFile(j.file("выпуск.csv"), bytes);
        CsvImporter importer(*j.q, declension, [this] { return EditorCard::fromTemplate(templ); });
        return importer.ImportCsv(file, layout, progress, firstLine);
    }
    QStringList students(const QString &columns) { return j.column("select " + columns + " from students order by id"); }
};

} // namespace

class TestCsvImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneFieldLine();
    void separateFieldsGuessSex();
    void linesAreGraduatesAsTheyStand();
    void headerLineLeftOutWhenSaid();
    void headerDetection_data();
    void headerDetection();
    void hostileLinesWriteNothing_data();
    void hostileLinesWriteNothing();
    void templateDateThatIsNoDate();
    void editorValueOverColumnMap_data();
    void editorValueOverColumnMap();
    void badFileWritesNothing();
    void failureKeepsEarlierCardsWhole();
    void cancelledImportCountsWholeCards();
    void failedCommitWritesNothing();
    void noRoomForTheCommitIsNamed();
};

void TestCsvImport::oneFieldLine()
{
    CsvRun run;
    const ImportResult r = run.import("Иванов Иван Иванович;М;\r\n", CsvLayout::OneField);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(r.written, 1);
    QCOMPARE(run.students("FIO || '|' || sex || '|' || dat_FIO || '|' || specialnost || '|' || kvalify"),
             QStringList{"Иванов Иван Иванович|М|Иванову Ивану Ивановичу|Экономика|Экономист"});
    QCOMPARE(run.j.column("select name || ':' || ball || ':' || time_all || ':' || zach_edinitsy_f from disciplines"
                          " order by id"),
             (QStringList{"Математика:5:108:3.0", "История:4:0:0.0"}));
    QCOMPARE(run.prompter.messages(), QStringList());
}

void TestCsvImport::separateFieldsGuessSex()
{
    CsvRun run;
    QVERIFY(run.import("Петрова ;Анна; Сергеевна;;", CsvLayout::SeparateFields).ok());
    QCOMPARE(run.students("FIO || '|' || sex || '|' || dat_FIO"),
             QStringList{"Петрова Анна Сергеевна|Ж|Петровой Анне Сергеевне"});
}

// A title line is a graduate, a DFIO field is replaced by the computed dative, quotes are
// part of the values; blank lines are left out and listed.
void TestCsvImport::linesAreGraduatesAsTheyStand()
{
    CsvRun run;
    const ImportResult r = run.import("FIO;SEX;DFIO\r\n"
                                      "Смирнов Олег Петрович;М;чужой текст\r\n"
                                      "\r\n"
                                      "\"Орлова; Вера\";Ж\n"
                                      " ;;  \r\n",
                                      CsvLayout::OneField);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(r.written, 3);
    QCOMPARE(r.skippedText(), QString("строка 3: пустая строка\nстрока 5: пустая строка"));
    const QStringList rows = run.students("FIO || '|' || sex || '|' || dat_FIO");
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).section('|', 0, 0), QString("FIO"));
    QCOMPARE(rows.at(1), QString("Смирнов Олег Петрович|М|Смирнову Олегу Петровичу"));
    QCOMPARE(rows.at(2).section('|', 0, 1), QString("\"Орлова| Вера\""));
    QCOMPARE(run.j.count("disciplines"), 6);
}

// The user said the first line is a header: it is left out and named in the summary.
void TestCsvImport::headerLineLeftOutWhenSaid()
{
    CsvRun run;
    const ImportResult r = run.import("Фамилия;Имя;Отчество;Пол\r\nСмирнов;Олег;Петрович;М\r\n\r\nОрлова;Вера;Ильинична;\r\n",
                                      CsvLayout::SeparateFields, nullptr, CsvImporter::FirstLine::Header);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(run.students("FIO"), (QStringList{"Смирнов Олег Петрович", "Орлова Вера Ильинична"}));
    QCOMPARE(r.summary(), QString("Импортировано выпускников: 2.\nПропущены строки:\n"
                                  "строка 1: заголовок\nстрока 3: пустая строка"));
}

void TestCsvImport::headerDetection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("header");
    const int one = int(CsvLayout::OneField), separate = int(CsvLayout::SeparateFields);
    QTest::newRow("Russian column names") << "ФИО;Пол;Дательный падеж\nИванов Иван Иванович;М;" << one << true;
    QTest::newRow("field codes, any case") << "fio;sex;dfio\nИванов Иван Иванович;М;" << one << true;
    QTest::newRow("separate names with ё and dots") << "Фамилия;Имя;Отчество;ПОЛ.\nИванов;Иван;Иванович;М" << separate
                                                    << true;
    QTest::newRow("own words, sex column is no letter") << "Выпускники группы;Пол студента\nИванов Иван;М" << one
                                                        << true;
    QTest::newRow("graduates only") << "Иванов Иван Иванович;М;\nПетрова Анна;Ж;" << one << false;
    QTest::newRow("a graduate named like a word") << "Имя Иван Иванович;М\nПетрова Анна;Ж" << one << false;
    QTest::newRow("graduate without sex letters") << "Иванов Иван Иванович\nПетрова Анна" << one << false;
    QTest::newRow("one line") << "Иванов;Иван;Иванович;;" << separate << false;
}

void TestCsvImport::headerDetection()
{
    QFETCH(QString, text);
    QFETCH(int, layout);
    QFETCH(bool, header);
    QCOMPARE(CsvPreview::looksLikeHeader(text.split('\n'), CsvLayout(layout)), header);
}

void TestCsvImport::hostileLinesWriteNothing_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("message");
    const int one = int(CsvLayout::OneField), separate = int(CsvLayout::SeparateFields);
    QTest::newRow("CP866") << QByteArray("\x88\xA2\xA0\xAD\xAE\xA2 \x88\xA2\xA0\xAD;\x8C") << one << "знак «€»";
    QTest::newRow("KOI8-R") << QByteArray("\xE9\xD7\xC1\xCE\xCF\xD7 \xE9\xD7\xC1\xCE;\xED") << one
                            << "строчная буква перед прописными";
    QTest::newRow("binary without zero bytes") << QByteArray("\x01\x02\x7F\x1B;\x03") << one << "управляющий символ";
    QTest::newRow("no letters") << QByteArray("12345;М") << one << "ни русских, ни латинских букв";
    QTest::newRow("no name in three fields") << QByteArray(";;;М") << separate << "поля 1–3: нет фамилии";
}

// The whole file is checked first: a bad line anywhere writes nothing and is named.
void TestCsvImport::hostileLinesWriteNothing()
{
    QFETCH(QByteArray, line);
    QFETCH(int, layout);
    QFETCH(QString, message);
    CsvRun run;
    const ImportResult r = run.importBytes(cp1251("Иванов;Иван;Иванович;М\r\n") + line + "\r\n", CsvLayout(layout));
    QCOMPARE(r.written, 0);
    QVERIFY2(r.error.contains(QString("выпуск.csv», строка 2, ")) && r.error.contains(message), qPrintable(r.error));
    QCOMPARE(run.j.count("students"), 0);
}

void TestCsvImport::templateDateThatIsNoDate()
{
    // A template holds no date it cannot hold: its junk date is passed over, never written.
    CsvRun run;
    run.templ.SetValue("VidDateEdit", "31.02.2020");
    const ImportResult r = run.import("Иванов Иван;М\r\n", CsvLayout::OneField);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(r.written, 1);
    QCOMPARE(run.j.count("students"), 1);
}

void TestCsvImport::editorValueOverColumnMap_data()
{
    QTest::addColumn<QString>("templateValue");
    QTest::addColumn<QString>("stored");
    QTest::newRow("template value wins") << "Финансы" << "Финансы";
    QTest::newRow("empty template value keeps the file's") << "" << "Аудит";
}

// The file's field O goes to `specialize` through the column map; the editor's
// SpecializyEdit goes there too through the field-type map.
void TestCsvImport::editorValueOverColumnMap()
{
    QFETCH(QString, templateValue);
    QFETCH(QString, stored);
    CsvRun run;
    QTemporaryDir install;
    QFile::copy(GRADIX_BIN_DIR "/sql.ini", install.filePath("sql.ini"));
    writeFile(install.filePath("csv.ini"), cp1251("[main]\r\nFIO=TFIO\r\nSEX=Tsex\r\nDFIO=Tdat_FIO\r\nO=Tspecialize\r\n"));
    InstallFolder::setPath(install.path());
    run.templ.SetValue("SpecializyEdit", templateValue);
    const ImportResult r = run.import("Иванов;Иван;Аудит;М", CsvLayout::SeparateFields);
    InstallFolder::setPath(GRADIX_BIN_DIR);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(run.students("specialize"), QStringList{stored});
}

void TestCsvImport::badFileWritesNothing()
{
    CsvRun run;
    const QByteArray bytes = cp1251("Иванов Иван;М\r\nПетров") + QByteArray(1, '\0') + cp1251("Пётр;М\r\n");
    const ImportResult r = run.importBytes(bytes, CsvLayout::OneField);
    QVERIFY(!r.ok());
    const QString text = r.message();
    QVERIFY2(text.contains(QString("выпуск.csv")) && text.contains(QString("строка 2")), qPrintable(text));
    QCOMPARE(r.written, 0);
    QCOMPARE(run.j.count("students"), 0);
}

void TestCsvImport::failureKeepsEarlierCardsWhole()
{
    CsvRun run;
    run.j.q->exec("create trigger fail_third before insert on disciplines "
                  "when (select count(*) from students) > 2 begin select raise(abort, 'сбой записи'); end");
    const ImportResult r = run.import("Первый;М\r\nВторой;М\r\nТретий;М\r\nЧетвёртый;М\r\n", CsvLayout::OneField);
    QCOMPARE(r.written, 2);
    const bool named = r.error.contains(QString("строка 3")) && r.error.contains(QString("сбой записи"));
    QVERIFY2(named, qPrintable(r.error));
    QVERIFY(r.message().contains("Импортировано выпускников до ошибки: 2."));
    QCOMPARE(run.students("FIO"), (QStringList{"Первый", "Второй"}));
    QCOMPARE(run.j.count("disciplines"), 4);
}

void TestCsvImport::cancelledImportCountsWholeCards()
{
    CsvRun run;
    ScriptedProgress progress;
    progress.stopAt = 2;
    const ImportResult r = run.import("А;М\r\nБ;М\r\nВ;М\r\n", CsvLayout::OneField, &progress);
    QVERIFY(r.cancelled);
    QCOMPARE(r.written, 2);
    QCOMPARE(progress.total, 3);
    QVERIFY(progress.finished);
    QCOMPARE(r.message(), QString("Импорт прерван. Импортировано выпускников: 2."));
    QCOMPARE(run.j.count("students"), 2);
    QCOMPARE(run.j.count("disciplines"), 4);
}

// The commit is the import's last write, and the one a full temporary folder stops: a
// deferred constraint fails the same way, at the commit and not before.
void TestCsvImport::failedCommitWritesNothing()
{
    CsvRun run;
    run.j.q->exec("PRAGMA foreign_keys=ON");
    run.j.q->exec("create table commit_parent (id integer primary key)");
    run.j.q->exec("create table commit_child (parent integer references commit_parent(id) deferrable initially deferred)");
    run.j.q->exec("create trigger fail_at_commit after insert on students begin "
                  "insert into commit_child values (new.id); end");
    const ImportResult r = run.import("Первый;М\r\nВторой;М\r\n", CsvLayout::OneField);
    QVERIFY(!r.ok());
    QCOMPARE(r.written, 0);
    QVERIFY2(r.message().contains("журнал остался прежним") && r.message().contains("Выпускники не импортированы."),
             qPrintable(r.message()));
    QCOMPARE(run.j.count("students"), 0);
    QCOMPARE(run.j.count("disciplines"), 0);
    // The connection is usable again: no transaction was left open.
    run.j.q->exec("drop trigger fail_at_commit");
    QVERIFY(run.import("Третий;М\r\n", CsvLayout::OneField).ok());
    QCOMPARE(run.students("FIO"), QStringList{"Третий"});
}

void TestCsvImport::noRoomForTheCommitIsNamed()
{
    const QString text = WholeCardWriter::commitFailure(SQLITE_FULL, "database or disk is full", "/tmp/work");
    QVERIFY2(text.contains("Не хватило места во временной папке «/tmp/work»"), qPrintable(text));
    QVERIFY(!WholeCardWriter::commitFailure(SQLITE_IOERR, "disk I/O error", "/tmp").contains("места"));
}

QTEST_GUILESS_MAIN(TestCsvImport)
#include "test_csv_import.moc"
