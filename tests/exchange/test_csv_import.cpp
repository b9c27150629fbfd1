#include "ExchangeFixtures.h"
#include "ScriptedProgress.h"

#include "cards/DeclensionAdapter.h"
#include "core/ScriptedPrompter.h"
#include "exchange/CsvImporter.h"
#include "exchange/EditorCard.h"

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

    ImportResult import(const QString &text, CsvLayout layout, ExchangeProgress *progress = nullptr)
    {
        return importBytes(cp1251(text), layout, progress);
    }
    ImportResult importBytes(const QByteArray &bytes, CsvLayout layout, ExchangeProgress *progress = nullptr)
    {
        const QString file = writeFile(j.file("выпуск.csv"), bytes);
        CsvImporter importer(*j.q, declension, [this] { return EditorCard::fromTemplate(templ); });
        return importer.ImportCsv(file, layout, progress);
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
    void editorValueOverColumnMap_data();
    void editorValueOverColumnMap();
    void badFileWritesNothing();
    void failureKeepsEarlierCardsWhole();
    void cancelledImportCountsWholeCards();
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

// A title line is a graduate, an empty line a card of two blanks, a DFIO field is replaced
// by the computed dative, quotes are part of the values.
void TestCsvImport::linesAreGraduatesAsTheyStand()
{
    CsvRun run;
    const ImportResult r = run.import("FIO;SEX;DFIO\r\n"
                                      "Смирнов Олег Петрович;М;чужой текст\r\n"
                                      "\r\n"
                                      "\"Орлова; Вера\";Ж\n",
                                      CsvLayout::OneField);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(r.written, 4);
    const QStringList rows = run.students("FIO || '|' || sex || '|' || dat_FIO");
    QCOMPARE(rows.at(0).section('|', 0, 0), QString("FIO"));
    QCOMPARE(rows.at(1), QString("Смирнов Олег Петрович|М|Смирнову Олегу Петровичу"));
    QCOMPARE(rows.at(2).section('|', 0, 0), QString("  "));
    QCOMPARE(rows.at(3).section('|', 0, 1), QString("\"Орлова| Вера\""));
    QCOMPARE(run.j.count("disciplines"), 8);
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

QTEST_GUILESS_MAIN(TestCsvImport)
#include "test_csv_import.moc"
