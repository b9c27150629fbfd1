/*
 * Drives the ISECUB importer end to end: a test supplies the text of a file, IsecubRun writes it
 * in Windows-1251 and imports it into a scratch journal, and the test reads the stored rows back
 * with SQL. The text is a marker line, a heading line, then one graduate a line: three name parts,
 * birth date, diploma, date of issue, and pairs of discipline and mark. Import is all or nothing,
 * so the tests of bad lines and marks put a good graduate first and still expect no students.
 */
#include "ExchangeFixtures.h"

#include "cards/DeclensionAdapter.h"
#include "core/ScriptedPrompter.h"
#include "exchange/IsecubImport.h"

#include <QtTest>

using namespace ExchangeFixtures;

namespace {

// The order of the members matters: declension is built from prompter, so prompter has to be
// declared, and thus constructed, before it. Each test function makes its own run and so its own
// journal.
struct IsecubRun {
    ScratchJournal j;
    ScriptedPrompter prompter;
    DeclensionAdapter declension{prompter};

    ImportResult import(const QString &text)
    {
        IsecubImport importer(*j.q, declension);
        return importer.importFile(writeFile(j.file("экуб.csv"), cp1251(text)));
    }
};

} // namespace

class TestIsecubImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void graduateWithDisciplines();
    void nothingWithoutTheMarker_data();
    void nothingWithoutTheMarker();
    void disciplinePairs_data();
    void disciplinePairs();
    void badMarkWritesNothing();
    void badLinesWriteNothing_data();
    void badLinesWriteNothing();
    void dateWithATime();
};

void TestIsecubImport::graduateWithDisciplines()
{
    IsecubRun run;
    const ImportResult r = run.import("ISECUB\r\nФамилия,Имя,Отчество,Дата,Диплом,Выдан\r\n"
                                      "Иванов,Иван,Иванович,01/02/1990,АБ 123456,25/06/2011,"
                                      "\"Математика\",5,\"Физика\",4\r\n"
                                      "Петрова,Анна,Сергеевна,01.02.1991,АБ 7,25.06.2011\r\n");
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(r.written, 2);
    // Both 01/02/1990 and 01.02.1991 are read day first, giving 1 February, and are stored as
    // yyyy-MM-dd. The dative name is worked out during the import, as the file has only the
    // nominative.
    QCOMPARE(run.j.column("select FIO || '|' || dat_FIO || '|' || birth_date || '|' || diplom_sn || '|' || vid_date "
                          "from students order by id"),
             (QStringList{"Иванов Иван Иванович|Иванову Ивану Ивановичу|1990-02-01|АБ 123456|2011-06-25",
                          // No comma after the date of issue: it is empty.
                          "Петрова Анна Сергеевна|Петровой Анне Сергеевне|1991-02-01|АБ 7|1900-01-01"}));
    // Both rows belong to student 1, as the second graduate's line ends before any pair. The file
    // gives no hours, hence the zeros.
    QCOMPARE(run.j.column("select name || ':' || ball || ':' || time_all || ':' || time_aud || ':' || student_id "
                          "from disciplines order by id"),
             (QStringList{"Математика:5:0:0:1", "Физика:4:0:0:1"}));
}

void TestIsecubImport::nothingWithoutTheMarker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // A marker and a heading without graduates are accepted: the result is ok with nothing
    // written.
    QTest::newRow("two lines only") << "ISECUB\r\nзаголовки\r\n" << true;
    QTest::newRow("marker in lower case") << "isecub\r\nзаголовки\r\nИванов,Иван,Иванович,,,,\r\n" << false;
    QTest::newRow("our own export") << "BirthDayEdit=01.02.1990;FIOEdit=Иванов;\r\nFIOEdit=Петров;\r\nFIOEdit=Сидоров;\r\n"
                                    << false;
    QTest::newRow("a CSV list") << "Иванов Иван Иванович;М\r\n" << false;
}

// A file without the marker line is no file of the outside system: said so, nothing written.
void TestIsecubImport::nothingWithoutTheMarker()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    IsecubRun run;
    const ImportResult r = run.import(text);
    QCOMPARE(r.ok(), accepted);
    if (!accepted)
        QVERIFY2(r.error.contains("не является файлом ИС ЭКУБ"), qPrintable(r.error));
    QCOMPARE(r.written, 0);
    QCOMPARE(run.j.count("students"), 0);
}

void TestIsecubImport::badLinesWriteNothing_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("31 February") << "Петров,Пётр,Петрович,31/02/2020,АБ 2,," << "строка 4, поле 4: «31.02.2020» не является датой";
    QTest::newRow("30 February") << "Петров,Пётр,Петрович,,АБ 2,30.02.2021," << "строка 4, поле 6: «30.02.2021»";
    QTest::newRow("four parts") << "Петров,Пётр,Петрович,1.2.3.4,,," << "поле 4: «1.2.3.4»";
    QTest::newRow("nines") << "Петров,Пётр,Петрович,99/99/9999,,," << "поле 4: «99.99.9999»";
    // These are still Russian letters, so looking for letters alone would accept them. The message
    // covers fields 1 to 3 together because they form one name.
    QTest::newRow("KOI8-R name") << "рЕФТПЧ,рЈФТ,рЕФТПЧЙЮ,,,," << "строка 4, поля 1–3: имя «рЕФТПЧ";
    QTest::newRow("no letters") << "1,2,3,,,," << "ни русских, ни латинских букв";
}

void TestIsecubImport::badLinesWriteNothing()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    IsecubRun run;
    const ImportResult r = run.import("ISECUB\r\nx\r\nИванов,Иван,Иванович,01/02/1990,АБ 1,25/06/2011,\r\n" + line + "\r\n");
    QCOMPARE(r.written, 0);
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
    QCOMPARE(run.j.count("students"), 0);
}

// Dates with a time keep their date; blank lines are left out.
void TestIsecubImport::dateWithATime()
{
    IsecubRun run;
    const ImportResult r = run.import("ISECUB\r\nx\r\n\r\nИванов,Иван,Иванович,1/2/1990 00:00,АБ 1,12.05.2020 10:30,\r\n");
    QVERIFY2(r.ok(), qPrintable(r.message()));
    // The blank line is reported under its own number in the file, 3, and does not make the result
    // a failure.
    QCOMPARE(r.skippedText(), QString("строка 3: пустая строка"));
    QCOMPARE(run.j.column("select birth_date || '|' || vid_date from students"), QStringList{"1990-02-01|2020-05-12"});
}

void TestIsecubImport::disciplinePairs_data()
{
    QTest::addColumn<QString>("disciplines");
    QTest::addColumn<QStringList>("stored");
    // A pair with an empty mark still has to be consumed as two fields; otherwise the next name
    // would be read as a mark.
    QTest::newRow("empty mark skipped, later pairs read")
        << "\"Математика\",,\"Физика\",4," << QStringList{"Физика:4"};
    QTest::newRow("no comma after the last mark") << "\"Химия\",3" << QStringList{"Химия:3"};
    QTest::newRow("no disciplines") << "" << QStringList{};
    QTest::newRow("comma inside a name") << "\"История, право\",5," << QStringList{"История, право:5"};
}

void TestIsecubImport::disciplinePairs()
{
    QFETCH(QString, disciplines);
    QFETCH(QStringList, stored);
    IsecubRun run;
    QVERIFY(run.import("ISECUB\r\nx\r\nИванов,Иван,Иванович,01/02/1990,АБ 1,25/06/2011," + disciplines).ok());
    QCOMPARE(run.j.column("select name || ':' || ball from disciplines order by id"), stored);
}

void TestIsecubImport::badMarkWritesNothing()
{
    IsecubRun run;
    const ImportResult r = run.import("ISECUB\r\nx\r\nИванов,Иван,Иванович,,,,\"Физика\",5\r\n"
                                      "Петров,Пётр,Петрович,,,,\"Физика\",отл\r\n");
    QCOMPARE(r.written, 0);
    const bool named = r.error.contains(QString("строка 4")) && r.error.contains(QString("«отл»"));
    QVERIFY2(named, qPrintable(r.error));
    QCOMPARE(run.j.count("students"), 0);
}

QTEST_GUILESS_MAIN(TestIsecubImport)
#include "test_isecub_import.moc"
