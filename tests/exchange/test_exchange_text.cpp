/*
 * Checks the small steps of data exchange one value at a time: decoding Windows-1251 bytes into
 * lines, splitting lines into fields, reading dates, lettering columns, splitting full names and
 * choosing file extensions. Qt Test calls a slot ending in _data to fill a table, then runs the
 * slot of the same name once for each row. Values pass between the two by column name, so the name
 * and type given to addColumn must agree with the QFETCH that reads them. No state is carried from
 * one row or test to another.
 */
#include "ExchangeFixtures.h"

#include "exchange/CellFormats.h"
#include "exchange/CsvLayout.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/ExportFile.h"
#include "exchange/GraduateExportRows.h"
#include "exchange/ParseImportDate.h"

#include <QtTest>

using namespace ExchangeFixtures;

class TestExchangeText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineEndings_data();
    void lineEndings();
    void badFiles_data();
    void badFiles();
    void missingFile();
    void splitCsvLine_data();
    void splitCsvLine();
    void parseImportDate_data();
    void parseImportDate();
    void columnLetters_data();
    void columnLetters();
    void splitFullName_data();
    void splitFullName();
    void exportExtension_data();
    void exportExtension();
};

// A CR LF pair counts as one break, and so does a lone CR or LF. A break after the last line adds
// no empty line, so "a\r\nb\r\n" gives two lines, but an empty line between two others is kept.
void TestExchangeText::lineEndings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf, break after the last") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone cr and lf mixed") << QByteArray("a\rb\nc") << QStringList{"a", "b", "c"};
    QTest::newRow("empty line inside") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("cyrillic") << cp1251("Иванов;М;\r\nЁлкина;Ж") << QStringList{"Иванов;М;", "Ёлкина;Ж"};
}

void TestExchangeText::lineEndings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(ExchangeTextFile::decodeLines(bytes, "x.csv"), lines);
}

void TestExchangeText::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << "Файл «x.csv»: файл пуст.";
    // The length is passed because QByteArray would otherwise stop at the NUL after "ab" and the
    // row would hold plain text. Ten covers the nine written characters and the NUL that closes
    // the literal.
    QTest::newRow("binary") << QByteArray("ok\r\nab\0cd", 10) << "Файл «x.csv», строка 2: файл не текстовый";
    QTest::newRow("utf-8") << QString("Иванов;М").toUtf8() << "Файл «x.csv»: файл записан в кодировке UTF-8";
    QTest::newRow("not a 1251 byte") << (cp1251("Иванов\r\nПет") + "\x98" + cp1251("ров"))
                                     << "Файл «x.csv», строка 2: байт 0x98 (позиция 4) не является символом";
    QTest::newRow("10 MB line") << QByteArray(10 * 1024 * 1024, 'a') << "Файл «x.csv», строка 1: строка длиннее";
}

void TestExchangeText::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        ExchangeTextFile::decodeLines(bytes, "x.csv");
        QFAIL("no error");
    } catch (const ExchangeError &e) {
        // Comparing just the start lets a row pin the file name, line number and reason while the
        // rest of the message stays free to change.
        QVERIFY2(e.text().startsWith(message), qPrintable(e.text()));
    }
}

void TestExchangeText::missingFile()
{
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(ExchangeError, ExchangeTextFile::readLines(dir.filePath("нет.csv")));
}

// A separator ends a field rather than standing between two, so "a;" is one field, ";;" is two
// empty ones and an empty line has none. Quotes do not protect a separator, and blanks around a
// value are kept.
void TestExchangeText::splitCsvLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("empty field inside") << "a;;b" << QStringList{"a", "", "b"};
    QTest::newRow("trailing separator") << "a;" << QStringList{"a"};
    QTest::newRow("empty line") << "" << QStringList{};
    QTest::newRow("only separators") << ";;" << QStringList{"", ""};
    QTest::newRow("quotes are text") << "\"Иванов;Иван\";М" << QStringList{"\"Иванов", "Иван\"", "М"};
    QTest::newRow("no trimming") << " Петрова ;Анна" << QStringList{" Петрова ", "Анна"};
}

void TestExchangeText::splitCsvLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitCsvLine(line), fields);
}

// Acceptance and date are separate answers: empty or blank text is accepted but yields no date,
// while unreadable text is refused.
void TestExchangeText::parseImportDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("date");
    QTest::newRow("dots") << "25.06.2011" << true << "25.06.2011";
    QTest::newRow("month name") << "5 июня 2011 г." << true << "05.06.2011";
    QTest::newRow("month name, capital") << "1 Января 2000" << true << "01.01.2000";
    // Two-digit years turn at 50: 49 is read as 2049, and 50 in the next row as 1950.
    QTest::newRow("slashes, year 49") << "05/06/49" << true << "05.06.2049";
    QTest::newRow("dashes, year 50") << "1-2-50" << true << "01.02.1950";
    QTest::newRow("colons") << "03:04:2005" << true << "03.04.2005";
    QTest::newRow("iso") << "2011-06-25" << true << "25.06.2011";
    QTest::newRow("date with a time") << "12.05.2020 10:30" << true << "12.05.2020";
    QTest::newRow("date with seconds") << "12.05.2020 10:30:15" << true << "12.05.2020";
    QTest::newRow("29 February of a leap year") << "29.02.2004" << true << "29.02.2004";
    QTest::newRow("empty: no date") << "" << true << "";
    QTest::newRow("blanks: no date") << "  " << true << "";
    QTest::newRow("31 February") << "31.02.2020" << false << "";
    QTest::newRow("the last year taken") << "31.12.2100" << true << "31.12.2100";
    QTest::newRow("after 2100") << "01.01.2101" << false << "";
    QTest::newRow("year 9999") << "9999-06-25" << false << "";
    QTest::newRow("30 February") << "30.02.2021" << false << "";
    QTest::newRow("29 February of a common year") << "29.02.2021" << false << "";
    QTest::newRow("four parts") << "1.2.3.4" << false << "";
    QTest::newRow("all nines") << "99/99/9999" << false << "";
    QTest::newRow("year only") << "2011" << false << "";
    QTest::newRow("words") << "нет" << false << "";
    QTest::newRow("month 199") << "06.199.0" << false << "";
    QTest::newRow("day 45") << "45.06.2011" << false << "";
    QTest::newRow("five-digit year") << "01.02.20111" << false << "";
    QTest::newRow("mixed separators") << "01.02/2011" << false << "";
    QTest::newRow("unknown month name") << "5 червня 2011" << false << "";
    // Colons may also separate the parts of a date, as in "03:04:2005", so a bare time must be
    // refused for having too few parts.
    QTest::newRow("time only") << "10:30" << false << "";
}

void TestExchangeText::parseImportDate()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, date);
    // Starts out invalid and must stay so both for refused text and for accepted blanks, which the
    // last comparison checks.
    QDate read;
    QCOMPARE(ImportDate::read(text, read), accepted);
    QCOMPARE(ImportDate::forRecord(text), date);
    QCOMPARE(read.isValid(), !date.isEmpty());
}

// Letters work as base 26 with digits 1 to 26 and no zero. So 52 = 1*26 + 26 is "AZ", 53 = 2*26 +
// 1 is "BA", and 703 = 676 + 26 + 1 is the first with three letters.
void TestExchangeText::columnLetters_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("letters");
    QTest::newRow("1") << 1 << "A";
    QTest::newRow("26") << 26 << "Z";
    QTest::newRow("27") << 27 << "AA";
    QTest::newRow("28") << 28 << "AB";
    QTest::newRow("52") << 52 << "AZ";
    QTest::newRow("53") << 53 << "BA";
    QTest::newRow("703") << 703 << "AAA";
}

void TestExchangeText::columnLetters()
{
    QFETCH(int, column);
    QFETCH(QString, letters);
    QCOMPARE(CellFormats::columnLetters(column), letters);
    // The way back takes a whole cell address such as "AB12" and must ignore the row number.
    QCOMPARE(CellFormats::columnNumber(QString(letters + "12")), column);
}

// The result has three parts whatever the input: absent ones are empty strings, and all words
// after the second go into the third.
void TestExchangeText::splitFullName_data()
{
    QTest::addColumn<QString>("fio");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("three parts") << "Иванов Иван Иванович" << QStringList{"Иванов", "Иван", "Иванович"};
    QTest::newRow("rest is patronymic") << "Сидоров Петр Ильич оглы" << QStringList{"Сидоров", "Петр", "Ильич оглы"};
    QTest::newRow("no patronymic") << "Иванов Иван" << QStringList{"Иванов", "Иван", ""};
    QTest::newRow("surname only") << "Иванов" << QStringList{"Иванов", "", ""};
}

void TestExchangeText::splitFullName()
{
    QFETCH(QString, fio);
    QFETCH(QStringList, parts);
    QCOMPARE(GraduateExportRows::splitFullName(fio), parts);
}

void TestExchangeText::exportExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("txt replaced") << "/tmp/выпуск.txt" << "/tmp/выпуск.csv";
    QTest::newRow("none appended") << "/tmp/выпуск" << "/tmp/выпуск.csv";
    // A dot in a folder name is no suffix. Cutting at the last dot of the whole path would give
    // "/tmp/a.csv".
    QTest::newRow("dot in folder") << "/tmp/a.b/выпуск" << "/tmp/a.b/выпуск.csv";
    QTest::newRow("last suffix only") << "/tmp/группа.2011.txt" << "/tmp/группа.2011.csv";
}

void TestExchangeText::exportExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, result);
    QCOMPARE(ExportFile::withExtension(name, ".csv"), result);
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestExchangeText)
#include "test_exchange_text.moc"
