/*
 * Follows a workbook from its bytes to the journal. Fixtures write a file, TExcel opens it as
 * .xls, .xlsx or text and answers by row and column, ExcelImport turns sheet rows into one list of
 * strings per graduate, and importGraduates fills the gaps from a template and writes the cards.
 * The .xls cells come from a separate reader program, set once for the whole process before the
 * tests, whose JSON reply XlsReply parses. Opening failures arrive as ExchangeError, while import
 * failures come back in ImportResult with nothing written.
 */
#include "ExchangeFixtures.h"
#include "WorkbookFixtures.h"

#include "cards/DeclensionAdapter.h"
#include "core/ScriptedPrompter.h"
#include "exchange/CsvImporter.h"
#include "exchange/EditorCard.h"
#include "exchange/ExcelImport.h"
#include "exchange/ExchangeError.h"
#include "exchange/TExcel.h"
#include "exchange/XlsReply.h"
#include "exchange/XlsSheetReader.h"
#include "exchange/XlsxSheetReader.h"

#include <QtTest>

#include <SQLiteCpp/Statement.h>

using namespace ExchangeFixtures;
using namespace WorkbookFixtures;

namespace {

// Keys are row and column, both counted from 1. Column 27 is AA, the first one with two letters,
// so it catches a reader that knows only A to Z.
const Cells sampleCells{
    {{3, 1}, "Иванов Иван Иванович"}, {{4, 1}, "Петрова Анна Сергеевна"}, {{3, 27}, "в столбце AA"}};
const QMap<QPair<int, int>, double> sampleNumbers{{{3, 2}, 5}, {{4, 2}, 2.5}};

// Serial day number of a date in the 1900 date system.
double serial(const QDate &d)
{
    // Counting from 30 December 1899 makes up for the 29 February 1900 that the 1900 date system
    // wrongly includes. 1 March 1900 gives 61, as in Excel, and 25 June 1990 gives 33049; dates
    // before March 1900 would come out one too high.
    return double(QDate(1899, 12, 30).daysTo(d));
}

TSettings fieldList()
{
    // Each line pairs a caption with a column name prefixed by T. The order is relied on below: a
    // graduate's list has the name at 0, birth date at 1, speciality at 2 and document at 3, with
    // the disciplines from 4 on. The closing line gives no row.
    TSettings list;
    for (const char *line : {"Фамилия, имя и отчество=TFIO", "Дата рождения=Dbirth_date", "Специальность=Tspecialnost",
                             "Серия и номер документа=Tdiplom_sn", "Конец списка=T-"})
        list.AddLine(QString::fromUtf8(line));
    return list;
}

TSettings templ()
{
    // Supplies what a graduate's row leaves empty. Disc_1_1 is the name of the first discipline
    // and Disc_1_5 its mark, 3; the second discipline has a name but no mark, so that both
    // fallbacks can be tested.
    TSettings t;
    for (const char *line : {"SpecialnostEdit=Экономика", "KvalifyEdit=Экономист", "DiplomSNEdit=ВСГ",
                             "DiscCount=2", "Disc_1_1=Математика", "Disc_1_5=3", "Disc_2_1=История"})
        t.AddLine(QString::fromUtf8(line));
    // Text columns the journal needs a value for.
    for (const char *key : {"DFIOEdit", "VKRMemo", "GakMemo", "DocMemo", "DocNEdit", "SchoolMemo", "UzPMemo",
                            "UzEMemo", "SpecializyEdit", "PrikazNumEdit"})
        t.AddLine(QString::fromLatin1(key) + "=-");
    return t;
}

// Every row of `table` but its ids, one text a row: what two imports must agree on.
QStringList rowsWithoutIds(ScratchJournal &j, const char *table)
{
    QStringList rows;
    // A table name cannot be a bound parameter, so it is joined into the statement; callers pass
    // literals. Sorting by id keeps the order of writing, which makes the two lists comparable
    // position by position.
    SQLite::Statement st(*j.db, std::string("select * from ") + table + " order by id");
    while (st.executeStep()) {
        QStringList cells;
        for (int c = 0; c < st.getColumnCount(); ++c) {
            // The column name goes in front of the value so that a failed comparison shows which
            // column differs. getText gives an empty text for NULL, so NULL and an empty string
            // count as equal here.
            const std::string name = st.getColumnName(c);
            if (name != "id" && name != "student_id")
                cells << QString::fromStdString(name) + u'=' + QString::fromUtf8(st.getColumn(c).getText());
        }
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

class TestWorkbooks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readsWorkbooks_data();
    void readsWorkbooks();
    void xlsxDateCell();
    void textFileMode();
    void notWhatItClaims_data();
    void notWhatItClaims();
    void damagedWorkbookFromFuzzing();
    void readerProgramFailures_data();
    void readerProgramFailures();
    void readerReplies_data();
    void readerReplies();
    void rowsOfTheWindow();
    void fetchGraduateColumns();
    void fetchWithoutColumnNumbers();
    void importWritesCards();
    void importRefusesBadMarks();
    void sameCardsAsTheCsvImport();
    void hostileWorkbooks_data();
    void hostileWorkbooks();
    void keepsOnlyTheTakenColumns();
    void importRefusesBadValues_data();
    void importRefusesBadValues();
};

void TestWorkbooks::initTestCase()
{
    // Qt Test calls this once before the first test. The program is static state, so a test that
    // replaces it must put it back, which readerProgramFailures does by calling this function
    // again.
    XlsSheetReader::setReaderProgram(GRADIX_BIN_DIR "/gradix-xls-reader");
}

void TestWorkbooks::readsWorkbooks_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xls") << "выпуск.xls";
    QTest::newRow("xlsx") << "выпуск.xlsx";
}

void TestWorkbooks::readsWorkbooks()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Both branches write the same cells, so one set of expectations holds for both formats and
    // any difference lies in the readers.
    if (name.endsWith(".xls"))
        writeFile(path, xlsBytes(sampleCells, sampleNumbers));
    else
        QVERIFY(writeXlsx(path, sampleCells, sampleNumbers));

    TExcel book;
    book.setFileName(path);
    book.OpenBook();
    QCOMPARE(book.kind(), name.endsWith(".xls") ? TExcel::Kind::Xls : TExcel::Kind::Xlsx);
    QCOMPARE(book.CellText(3, 1), QString("Иванов Иван Иванович"));
    QCOMPARE(book.CellText(3, 2), QString("5"));
    // Numbers come back as text with a decimal comma, 2.5 as "2,5", and whole ones without a
    // fraction.
    QCOMPARE(book.CellText(4, 2), QString("2,5"));
    QCOMPARE(book.CellText(3, 27), QString("в столбце AA"));
    // A cell the sheet does not have reads as an empty string, whether its row is past the data or
    // only its column is unused. After CloseBook the same holds for cells that did have text.
    QCOMPARE(book.CellText(5, 1), QString());
    QCOMPARE(book.CellText(3, 3), QString());
    book.CloseBook();
    QCOMPARE(book.CellText(3, 1), QString());
}

void TestWorkbooks::xlsxDateCell()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("даты.xlsx");
    // In a workbook a date is only a number with a date format, so these cells go into the
    // separate date argument. Without recognising the format, the reader would return the serial
    // number instead of 25.06.1990.
    QVERIFY(writeXlsx(path, {}, {}, {{{1, 1}, serial(QDate(1990, 6, 25))}, {{2, 1}, serial(QDate(2011, 6, 25))}}));
    TExcel book;
    book.setFileName(path);
    book.OpenBook();
    QCOMPARE(book.CellText(1, 1), QString("25.06.1990"));
    QCOMPARE(book.CellText(2, 1), QString("25.06.2011"));
}

void TestWorkbooks::textFileMode()
{
    QTemporaryDir dir;
    TExcel book;
    // The second line ends with a semicolon, so its third field is empty; asking for it gives an
    // empty string and not an error.
    book.setFileName(writeFile(dir.filePath("список.csv"), cp1251("Иванов;25.06.1990\r\na;b;\r\n")));
    book.OpenBook();
    QCOMPARE(book.kind(), TExcel::Kind::Text);
    QCOMPARE(book.CellText(1, 1), QString("Иванов"));
    QCOMPARE(book.CellText(1, 2), QString("25.06.1990"));
    QCOMPARE(book.CellText(2, 2), QString("b"));
    QCOMPARE(book.CellText(2, 3), QString());
}

void TestWorkbooks::notWhatItClaims_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("renamed text file") << "выпуск.xls" << cp1251("Иванов;М\r\n") << "книгой Excel не является";
    QTest::newRow("damaged xlsx") << "выпуск.xlsx" << QByteArray("PK\x03\x04 not really a zip") << "(.xlsx)";
    // The space after \xE1 matters: a hex escape takes as many hex digits as follow, so a "c"
    // directly behind it would be swallowed. The length 12 is the eight signature bytes plus "
    // cut".
    QTest::newRow("damaged xls") << "выпуск.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 cut", 12) << "(.xls)";
    QTest::newRow("zip without a workbook") << "архив.xlsx" << QByteArray() << "нет части xl/workbook.xml";
    QTest::newRow("empty text") << "пусто.csv" << QByteArray() << "файл пуст";
}

void TestWorkbooks::notWhatItClaims()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // This row carries no bytes, because a valid archive has to be built here: the zip itself must
    // open properly so that the refusal comes from the absent workbook part.
    if (name == "архив.xlsx") {
        QuaZip zip(path);
        QVERIFY(zip.open(QuaZip::mdCreate));
        QuaZipFile f(&zip);
        QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo("readme.txt")));
        f.write("hello");
        // The entry is closed before the archive, since closing the archive writes the directory
        // that lists its entries.
        f.close();
        zip.close();
    } else {
        writeFile(path, bytes);
    }
    TExcel book;
    book.setFileName(path);
    try {
        book.OpenBook();
        QFAIL("opened");
    } catch (const ExchangeError &e) {
        // The message has to name the file as well as the reason, so that the user knows which one
        // was refused.
        QVERIFY2(e.text().contains(message) && e.text().contains(name), qPrintable(e.text()));
    }
}

// A damaged workbook the fuzzer made: read or refused with a message, never a crash.
void TestWorkbooks::damagedWorkbookFromFuzzing()
{
    TExcel book;
    book.setFileName(GRADIX_FUZZ_REGRESSIONS "/xls/freexl-finding.xls");
    try {
        book.OpenBook();
        // Either outcome passes, but if the file opens it must have been taken for an .xls and not
        // have fallen through to the text mode.
        QCOMPARE(book.kind(), TExcel::Kind::Xls);
    } catch (const ExchangeError &e) {
        QVERIFY2(e.text().contains(QString("freexl-finding.xls")), qPrintable(e.text()));
    }
}

// Whatever becomes of the reader program, the import gets a message.
void TestWorkbooks::readerProgramFailures_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // The rows with the stub all get the same valid workbook bytes from the test, so what the stub
    // does can depend only on the file name. notRead is a QString so that + joins it to the
    // literals.
    const QString stub = XLS_READER_STUB;
    const QString notRead = "не удалось прочитать как книгу Excel 97-2003 (.xls): ";
    QTest::newRow("crashes") << stub << "crash.xls" << notRead + "файл повреждён";
    QTest::newRow("never ends") << stub << "hang.xls" << notRead + "чтение не закончилось";
    QTest::newRow("answers nonsense") << stub << "garbage.xls" << notRead + "файл повреждён";
    QTest::newRow("refuses the file") << stub << "refused.xls"
                                      << notRead + "файл повреждён или это не книга Excel (код ошибки -2)";
    // Here the program cannot be started at all, which has a message of its own: the fault lies
    // with the installation and not with the workbook.
    QTest::newRow("is not installed") << QString(GRADIX_BIN_DIR "/no-such-reader") << "книга.xls"
                                      << "Книги Excel 97-2003 (.xls) читать нечем";
}

void TestWorkbooks::readerProgramFailures()
{
    QFETCH(QString, program);
    QFETCH(QString, name);
    QFETCH(QString, message);
    // The limit of half a second keeps the row that never ends short.
    XlsSheetReader::setReaderProgram(program, std::chrono::milliseconds(500));
    // The guard runs on every way out, including the early return of a failed check; otherwise
    // later .xls tests would go on using the stub.
    const auto restore = qScopeGuard([this] { initTestCase(); });
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, xlsBytes(sampleCells, sampleNumbers));
    try {
        XlsSheetReader::read(path);
        QFAIL("read");
    } catch (const ExchangeError &e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

void TestWorkbooks::readerReplies_data()
{
    // An entry of a reply is row, column, kind and value, where the kind is t for text, n for a
    // number, i for an integer and d for an ISO date. cellB3 is the text expected at row 3, column
    // 2.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("cellB3");
    QTest::newRow("every kind") << QByteArray(R"({"cells": [[3, 1, "t", "Иванов"], [3, 2, "n", 2.5], [4, 2, "i", 7],
                                                             [5, 2, "d", "2024-06-30"]]})")
                                << true << "2,5";
    QTest::newRow("no cells") << QByteArray(R"({"cells": []})") << true << "";
    QTest::newRow("row 0") << QByteArray(R"({"cells": [[0, 1, "t", "x"]]})") << false << "";
    QTest::newRow("fractional column") << QByteArray(R"({"cells": [[1, 1.5, "t", "x"]]})") << false << "";
    // 1e12 does not fit a 32-bit int, so the range has to be checked before the number is
    // narrowed.
    QTest::newRow("row past any sheet") << QByteArray(R"({"cells": [[1e12, 1, "t", "x"]]})") << false << "";
    QTest::newRow("unknown kind") << QByteArray(R"({"cells": [[1, 1, "z", "x"]]})") << false << "";
    QTest::newRow("text where a number goes") << QByteArray(R"({"cells": [[1, 1, "n", "x"]]})") << false << "";
    QTest::newRow("short entry") << QByteArray(R"({"cells": [[1, 1, "t"]]})") << false << "";
    QTest::newRow("cut off") << QByteArray(R"({"cells": [[1, 1, "t", "x"])") << false << "";
    QTest::newRow("an error reply") << QByteArray(R"({"error": -2})") << false << "";
}

void TestWorkbooks::readerReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, valid);
    QFETCH(QString, cellB3);
    const std::optional<SheetCells> cells = XlsReply::cells(reply);
    // One bad entry makes the whole reply invalid; there is no partial result with the good cells
    // in it.
    QCOMPARE(cells.has_value(), valid);
    if (!cells)
        return;
    QCOMPARE(cells->text(3, 2), cellB3);
    // Only the row with every kind fills cellB3, so it alone goes on to the other cells. The
    // integer 7 stays "7" and the ISO date 2024-06-30 turns into 30.06.2024.
    if (!cellB3.isEmpty()) {
        QCOMPARE(cells->text(3, 1), QString("Иванов"));
        QCOMPARE(cells->text(4, 2), QString("7"));
        QCOMPARE(cells->text(5, 2), QString("30.06.2024"));
    }
}

// Five entries of the field list give four field rows; the template's disciplines follow.
void TestWorkbooks::rowsOfTheWindow()
{
    const ExcelImport import(fieldList(), templ());
    QCOMPARE(import.fieldRowCount(), 4);
    QCOMPARE(import.rowCaptions(), (QStringList{"Фамилия, имя и отчество", "Дата рождения", "Специальность",
                                               "Серия и номер документа", "Математика", "История"}));
    QCOMPARE(ExcelImport(fieldList(), TSettings()).disciplineCount(), 0);
}

void TestWorkbooks::fetchGraduateColumns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("выпуск.xlsx");
    QVERIFY(writeXlsx(path, sampleCells, sampleNumbers));
    TExcel book;
    book.setFileName(path);
    book.OpenBook();
    const ExcelImport import(fieldList(), templ());
    // Name from column A, the first discipline's mark from column B; first row 3.
    const QList<std::optional<int>> columns{1, std::nullopt, std::nullopt, std::nullopt, 2};
    // The list of columns follows the window's rows: index 4 is the first discipline, after the
    // four field rows. It has five entries for six rows, and the row left over, like those without
    // a column, gets an empty string. Sheet rows 3 and 4 hold data, so reading ends with two
    // graduates.
    const QList<QStringList> graduates = import.fetch(book, 3, columns);
    QCOMPARE(graduates.size(), 2);
    QCOMPARE(graduates.at(0), (QStringList{"Иванов Иван Иванович", "", "", "", "5", ""}));
    QCOMPARE(graduates.at(1).at(4), QString("2,5"));
}

void TestWorkbooks::fetchWithoutColumnNumbers()
{
    QTemporaryDir dir;
    TExcel book;
    book.setFileName(writeFile(dir.filePath("a.csv"), cp1251("x;y\r\n")));
    book.OpenBook();
    const ExcelImport import(fieldList(), templ());
    // With no columns chosen the sheet row still yields a graduate, but with nothing in it.
    const QList<QStringList> graduates = import.fetch(book, 1, {});
    QCOMPARE(graduates.size(), 1);
    QCOMPARE(graduates.first().join(""), QString());
}

void TestWorkbooks::importWritesCards()
{
    ScratchJournal j;
    const ExcelImport import(fieldList(), templ());
    const QList<QStringList> graduates{
        {"Иванов Иван Иванович", "25.06.1990", "Финансы", "", "5", ""},
        {"Петрова Анна Сергеевна", "5 июня 1991 г.", "", "АБ 123", "", "4"},
    };
    const ImportResult r = import.importGraduates(*j.q, graduates);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(r.written, 2);
    // A value from the sheet wins over the template, and an empty one falls back to it. The first
    // graduate keeps "Финансы" and gets the document "ВСГ", while the second gets "Экономика" and
    // keeps "АБ 123". The spelled-out date is understood as well as the dotted one.
    QCOMPARE(j.column("select FIO || '|' || birth_date || '|' || specialnost || '|' || diplom_sn || '|' || kvalify "
                      "from students order by id"),
             (QStringList{"Иванов Иван Иванович|1990-06-25|Финансы|ВСГ|Экономист",
                          "Петрова Анна Сергеевна|1991-06-05|Экономика|АБ 123|Экономист"}));
    // Marks follow the same rule: "Математика" is 5 from the sheet for the first graduate and 3
    // from the template for the second. "История" has no mark in the template, so an empty value
    // is stored as 0.
    QCOMPARE(j.column("select name || ':' || ball || ':' || time_all || ':' || time_aud || ':' || zach_edinitsy_f "
                      "from disciplines order by id"),
             (QStringList{"Математика:5:0:0:0.0", "История:0:0:0:0.0", "Математика:3:0:0:0.0", "История:4:0:0:0.0"}));
}

void TestWorkbooks::sameCardsAsTheCsvImport()
{
    TSettings t;
    for (const char *line : {"SpecialnostEdit=Экономика", "KvalifyEdit=Экономист", "VKRMemo=Анализ рынка",
                             "DiscCount=2", "Disc_1_1=Математика", "Disc_1_2=3", "Disc_1_3=108", "Disc_1_4=54",
                             "Disc_1_5=5", "Disc_2_1=История", "Disc_2_3=72", "Disc_2_5=4", "PractCount=1",
                             "Pract_1_1=Учебная", "Pract_1_2=2 недели", "Pract_1_3=5"})
        t.AddLine(QString::fromUtf8(line));
    ScriptedPrompter prompter;
    DeclensionAdapter declension(prompter);

    ScratchJournal viaCsv;
    // The lambda refers to t and does not copy it, so t has to outlive the importer. Both ways
    // must start from this one template and share the declension for their cards to be comparable.
    CsvImporter csv(*viaCsv.q, declension, [&] { return EditorCard::fromTemplate(t); });
    const QString file = writeFile(viaCsv.file("группа.csv"), cp1251("Иванов Иван Иванович;М\r\nПетрова Анна Сергеевна\r\n"));
    QVERIFY(csv.ImportCsv(file, CsvLayout::OneField).ok());

    ScratchJournal viaBook;
    // This test takes the program's own field list, whose order is not fixed here, so the rows are
    // found by caption.
    ExcelImport book(ExcelImport::readFieldList(), t);
    book.setDeclension(&declension);
    const int name = int(book.rowCaptions().indexOf("Фамилия, имя и отчество"));
    const int sex = int(book.rowCaptions().indexOf("Пол"));
    // indexOf returns -1 for a caption that is absent, and using that as an index below would be
    // out of range.
    QVERIFY(name >= 0 && sex >= 0);
    // Both lists are made full length with empty strings first. The second graduate's sex stays
    // empty because the CSV line gives none either.
    QList<QStringList> graduates(2, QStringList(book.rowCaptions().size()));
    graduates[0][name] = "Иванов Иван Иванович";
    graduates[0][sex] = "М";
    graduates[1][name] = "Петрова Анна Сергеевна";
    const ImportResult r = book.importGraduates(*viaBook.q, graduates);
    QVERIFY2(r.ok(), qPrintable(r.message()));

    for (const char *table : {"students", "disciplines", "praktika"})
        QCOMPARE(rowsWithoutIds(viaBook, table), rowsWithoutIds(viaCsv, table));
    // Nothing chosen stays nothing chosen, and the template's hours are kept.
    QCOMPARE(viaBook.column("select diplom_mark || ':' || gak_mark from students"), (QStringList{"-1:-1", "-1:-1"}));
    // Two graduates with two disciplines each give the pair 108,72 twice.
    QCOMPARE(viaBook.scalar("select group_concat(time_all) from disciplines"), QString("108,72,108,72"));
}

void TestWorkbooks::importRefusesBadMarks()
{
    ScratchJournal j;
    const ExcelImport import(fieldList(), templ());
    const ImportResult r = import.importGraduates(*j.q, {{"Иванов", "", "", "", "5", ""}, {"Петров", "", "", "", "отлично", ""}});
    QCOMPARE(r.written, 0);
    // Graduates are numbered from 1 in the message, so index 1 is graduate 2, and the discipline
    // is given by name. The first graduate's valid mark must not be stored either.
    QVERIFY2(r.error.contains(QString("Выпускник 2, «Математика»")) && r.error.contains(QString("отлично")),
             qPrintable(r.error));
    QCOMPARE(j.count("students"), 0);
}

namespace {

// The cells are wrapped in row 3, so callers have to use references such as A3 that agree with it.
QByteArray sheetOf(const QByteArray &cells)
{
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData><row r=\"3\">" + cells + "</row></sheetData></worksheet>";
}

// Cells of type s refer to these items by position from 0, so with a single item only number 0
// exists.
QByteArray stringsOf(const QByteArray &items)
{
    return "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + items
        + "</sst>";
}

} // namespace

void TestWorkbooks::hostileWorkbooks_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QByteArray>("strings");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing shared string")
        << sheetOf("<c r=\"A3\" t=\"s\"><v>0</v></c><c r=\"B3\" t=\"s\"><v>7</v></c>")
        << stringsOf("<si><t>Иванов Иван</t></si>") << "ячейка B3 ссылается на общую строку № 7";
    QTest::newRow("shared string number that is no number")
        << sheetOf("<c r=\"A3\" t=\"s\"><v>x</v></c>") << stringsOf("<si><t>a</t></si>") << "в ячейке A3";
    // A few hundred kilobytes packed, millions of entries unpacked.
    QTest::newRow("too many cells") << sheetOf(QByteArray("<c/>").repeated(XlsxSheetReader::maxCells + 1))
                                    << stringsOf("") << "больше 1 000 000 ячеек";
    QTest::newRow("too many shared strings")
        << sheetOf("<c r=\"A3\" t=\"s\"><v>0</v></c>")
        << stringsOf(QByteArray("<si/>").repeated(XlsxSheetReader::maxSharedStrings + 1)) << "больше 1 000 000 строк";
}

void TestWorkbooks::hostileWorkbooks()
{
    QFETCH(QByteArray, sheet);
    QFETCH(QByteArray, strings);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("книга.xlsx");
    QVERIFY(writeXlsxParts(path, sheet, strings));
    TExcel book;
    book.setFileName(path);
    try {
        book.OpenBook();
        QFAIL("opened");
    } catch (const ExchangeError &e) {
        QVERIFY2(e.text().contains(message) && e.text().contains("книга.xlsx"), qPrintable(e.text()));
    }
}

// Cells of other columns are not kept, nor are the strings only they name checked.
void TestWorkbooks::keepsOnlyTheTakenColumns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("книга.xlsx");
    QVERIFY(writeXlsxParts(path, sheetOf("<c r=\"A3\" t=\"s\"><v>0</v></c><c r=\"B3\"><v>5</v></c>"
                                         "<c r=\"C3\" t=\"s\"><v>9</v></c>"),
                           stringsOf("<si><t>Иванов Иван</t></si>")));
    TExcel book;
    book.setFileName(path);
    // Only columns A and B are taken. C3 names shared string 9 where just one exists, which would
    // refuse the file if column C were read.
    book.OpenBook({1, 2});
    QCOMPARE(book.CellText(3, 1), QString("Иванов Иван"));
    QCOMPARE(book.CellText(3, 2), QString("5"));
    QCOMPARE(book.CellText(3, 3), QString());
}

void TestWorkbooks::importRefusesBadValues_data()
{
    // row is the index within the graduate's list, not a row of the sheet.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("31 February") << 1 << "31.02.2020" << "Ячейка B6 (выпускник 2, «Дата рождения»): «31.02.2020» не является датой";
    QTest::newRow("30 February") << 1 << "30.02.2021" << "«30.02.2021» не является датой";
    QTest::newRow("four parts") << 1 << "1.2.3.4" << "«1.2.3.4» не является датой";
    QTest::newRow("nines") << 1 << "99/99/9999" << "«99/99/9999» не является датой";
    // Windows-1251 has no ë or ü, so this value cannot be stored in it.
    QTest::newRow("outside the code page") << 2 << "Zoë Müller" << "Ячейка C6 (выпускник 2, «Специальность»): в значении «Zoë Müller» есть символы";
    QTest::newRow("name in another code page") << 0 << Windows1251::decode("\x88\xA2\xA0\xAD\xAE\xA2") << "Ячейка A6 (выпускник 2, «Фамилия, имя и отчество»): имя";
    QTest::newRow("name without letters") << 0 << "12345" << "ни русских, ни латинских букв";
    QTest::newRow("no name") << 0 << "" << "нет фамилии, имени и отчества";
}

// The sheet's values are checked before the first card is written; messages name the cell.
void TestWorkbooks::importRefusesBadValues()
{
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ScratchJournal j;
    const ExcelImport import(fieldList(), templ());
    // The second graduate has a mark besides: with no name it is still a graduate, not an
    // empty row of the sheet.
    QList<QStringList> graduates{{"Иванов Иван Иванович", "12.05.2020 10:30", "", "", "", ""},
                                 {"Петрова Анна Сергеевна", "", "", "", "", "5"}};
    graduates[1][row] = value;
    // The last argument says where the values came from: first sheet row 5, fields in columns 1 to
    // 4. The second graduate is thus in row 6, and index 1 is column 2, which makes the birth date
    // cell B6 in the message.
    const ImportResult r = import.importGraduates(*j.q, graduates, nullptr, {5, {1, 2, 3, 4}});
    QCOMPARE(r.written, 0);
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
    QCOMPARE(j.count("students"), 0);

    // The same values that are right: the date-time cell gives its date.
    graduates[1][row] = row == 0 ? "Петрова Анна Сергеевна" : "";
    // The same journal is used again, so exactly two birth dates afterwards also show that the
    // refused import left nothing behind. The second graduate has no birth date and gets
    // 1900-01-01.
    QVERIFY(import.importGraduates(*j.q, graduates).ok());
    QCOMPARE(j.column("select birth_date from students order by id"), (QStringList{"2020-05-12", "1900-01-01"}));
}

QTEST_GUILESS_MAIN(TestWorkbooks)
#include "test_workbooks.moc"
