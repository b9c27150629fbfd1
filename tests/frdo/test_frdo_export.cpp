/*
 * Tests the export of graduates to the state register's workbook, from single values up to the
 * command line. Most tests build a scratch journal, let FrdoExport prepare the chosen graduates
 * against a template and a fixed day, look at the findings, write the workbook and read it back
 * through the template reader. The rule tests skip the journal and check graduates made by hand,
 * each differing from a faultless one in a few columns. The locale set at the start holds for the
 * whole run. Tests that read the built-in template without a journal set the install folder first,
 * and those that run the command line release their journal before it.
 */
#include "FrdoFixtures.h"
#include "cards/CardStore.h"
#include "cli/CliRun.h"
#include "core/Windows1251.h"
#include "frdo/FrdoCheck.h"
#include "frdo/FrdoSheetFiller.h"
#include "frdo/FrdoTemplate.h"
#include "frdo/FrdoWorkbookWriter.h"
#include "journal/JournalError.h"

#include <QRegularExpression>
#include <QtTest>

#include <clocale>

using C = FrdoColumn;
using Rule = PrintFinding::Rule;

namespace {

// The rows of the sheet «Шаблон» of a written workbook, `columns` wide, from row 1.
QList<QStringList> sheetRows(const QString &file, int rows, int columns = 46)
{
    // Reading goes through the template reader, so a written workbook must itself still be
    // recognised as a template. Rows and columns of the sheet count from 1 but the lists from 0:
    // result.at(1) is sheet row 2, the first graduate, and column A is at(0).
    const FrdoTemplate t = FrdoTemplate::read(file);
    const SheetCells cells = t.package.cells(t.sheetPath);
    QList<QStringList> result;
    for (int r = 1; r <= rows; ++r) {
        QStringList row;
        for (int c = 1; c <= columns; ++c)
            row << cells.text(r, c);
        result << row;
    }
    return result;
}

// A graduate read back from a written row, for the register's checks.
FrdoGraduate fromRow(const QStringList &row, int index)
{
    // The three name cells S, T and U are at 18, 19 and 20. A missing patronymic comes back as the
    // word «Нет» and so joins the full name, which here serves only the messages.
    FrdoGraduate g;
    g.row = index;
    g.fullName = QStringList{row.at(18), row.at(19), row.at(20)}.join(u' ');
    // The column's id is used as its position, which holds only for a workbook that keeps the
    // register's own order of columns.
    for (const FrdoColumnInfo &c : FrdoColumns::all())
        g.values.insert(c.id, row.at(int(c.id)));
    // The flag is not a column, so it has to be derived again from the status.
    g.duplicate = g.value(C::Status) == u"Дубликат";
    return g;
}

// GRADIX_FRDO_PROOFS names a folder that keeps the written workbooks, to look at them in a
// spreadsheet program.
void keepProof(const QString &file, const QString &name)
{
    // Without the variable nothing is kept. An older proof is removed first, because QFile::copy
    // does not overwrite an existing file.
    const QString folder = qEnvironmentVariable("GRADIX_FRDO_PROOFS");
    if (!folder.isEmpty()) {
        QFile::remove(QDir(folder).filePath(name));
        QFile::copy(file, QDir(folder).filePath(name));
    }
}

// Goes by the sheet's name and not its position: the built-in workbook has «Шаблон» first, the
// office's one has it second. An empty path means there is no such sheet.
QString sheetPart(const XlsxPackage &p)
{
    for (const XlsxPackage::Sheet &s : p.sheets())
        if (s.name == u"Шаблон")
            return s.path;
    return {};
}

} // namespace

// Qt Test runs the private slots in the order declared here, initTestCase before all of them. A
// slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row.
class TestFrdoExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void headersRecognised_data();
    void headersRecognised();
    void builtInTemplateIsTheRegisters();
    void exportUnderRussianLocale();
    void officeTemplateFilledInPlace();
    void listsFromTheTemplate();
    void sheetFillerKeepsRows();
    void leftoverOfAnEndedExportIsRemoved();
    void pieces_data();
    void pieces();
    void checks_data();
    void checks();
    void duplicatesInOneUpload();
    void twoJournalsIntoOneWorkbook();
    void journalHeldByAnotherProgram();
    void upgradeMapsEarlierSpellings();
    void cardKeepsRegisterData();
    void importsMapRegisterFields();
    void commandLine();
    void unknownTemplate();
    void notATemplate();
};

void TestFrdoExport::initTestCase()
{
    // Every office runs a Russian locale: numbers in the workbook must not follow it.
    QVERIFY2(std::setlocale(LC_ALL, "ru_RU.UTF-8"), "the ru_RU.UTF-8 locale is missing: run scripts/setup.sh");
    // Setting the locale is not proof enough. Printing 0.7 as "0,7" shows that the decimal comma
    // is really in force; otherwise the later search for commas in the workbook would pass without
    // testing anything.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.7);
    QCOMPARE(QByteArray(text), QByteArray("0,7"));
}

// The headers are typed as an office or an older template may write them, differing in case,
// blanks, line breaks or «е» for «ё». The wanted column is stored as a plain int, so that -1 can
// stand for an unknown header.
void TestFrdoExport::headersRecognised_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("column"); // -1: not known
    QTest::newRow("as written") << "СНИЛС" << int(C::Snils);
    QTest::newRow("case and blanks") << "  дата   ВЫДАЧИ " << int(C::IssueDate);
    QTest::newRow("line break") << "Фамилия\nполучателя" << int(C::Surname);
    QTest::newRow("е for ё") << "Наименование организации с которой заключен договор о целевом обучении"
                             << int(C::ContractOrg);
    QTest::newRow("two spaces") << "Номер  договора о целевом обучении" << int(C::ContractNumber);
    QTest::newRow("one space") << "Номер договора о целевом обучении" << int(C::ContractNumber);
    QTest::newRow("earlier header") << "Код специальности, направления подготовки" << int(C::SpecCode);
    QTest::newRow("original's date") << "Дата выдачи\r\n(оригинала)" << int(C::OrigIssueDate);
    QTest::newRow("unknown") << "Примечание" << -1;
}

void TestFrdoExport::headersRecognised()
{
    QFETCH(QString, header);
    QFETCH(int, column);
    const auto id = FrdoColumns::recognise(header);
    // Column ids start at 0, so -1 cannot be mistaken for a column.
    QCOMPARE(id ? int(*id) : -1, column);
}

// Holds the shipped workbook to the column table: the same headers in the same order, nothing
// added, missing or moved. If either is changed alone, this test fails.
void TestFrdoExport::builtInTemplateIsTheRegisters()
{
    InstallFolder::setPath(QStringLiteral(GRADIX_BIN_DIR));
    const FrdoTemplate t = FrdoTemplate::read(FrdoTemplate::builtInPath());
    QCOMPARE(t.sheetName, QString("Шаблон"));
    QCOMPARE(t.headerRow, 1);
    QCOMPARE(t.headerRows.first(), registerHeaders());
    QCOMPARE(t.columns.size(), 46);
    // AT is 26 + 20 = 46, so the last column's letter agrees with the count above.
    QCOMPARE(FrdoColumns::info(C::OrigPatronymic).letter, QString("AT"));
    QVERIFY(t.changes().isEmpty());
    QCOMPARE(t.package.sheets().size(), 2);
    QCOMPARE(t.package.sheets().at(1).name, QString("Проверки"));
    QVERIFY(t.package.sheets().at(1).hidden);
    // A name that exists but points at an empty or wrong range fails too, since the texts behind
    // it are read. The name itself is the failure message.
    for (const char *name : {"спВиды", "спСтатусыДокумента", "спПодтверждение", "СпУровниОбразования", "списокКодов",
                             "спПол", "ИН", "ФОРМА", "ОТ", "ФИН", "дог", "Рег"})
        QVERIFY2(!t.package.rangeTexts(t.package.definedNames().value(QString::fromUtf8(name))).isEmpty(), name);
    // The financing list must match the program's own exactly, order included, since values are
    // offered from one and checked against the other.
    QCOMPARE(t.list("ФИН"), FrdoStore::financeSources());
    QVERIFY(t.list("списокКодов").contains("38.02.01"));
    const QString sheet = QString::fromUtf8(t.package.part(t.sheetPath));
    QVERIFY(sheet.contains("<formula1>ФИН</formula1>"));
    // The validation and the shared formula both cover rows 2 to 1001, a thousand graduates below
    // the header.
    QVERIFY(sheet.contains("sqref=\"AB2:AB1001\""));
    QVERIFY(sheet.contains("<f t=\"shared\" ref=\"R2:R1001\" si=\"0\">IF(OR(P2=\"\",Q2=\"\"),\"\",Q2-P2)</f>"));
}

void TestFrdoExport::exportUnderRussianLocale()
{
    FrdoJournal j;
    FrdoExport e(*j.q);
    // The day is passed in, so that the rules about future dates and years give the same result
    // whenever the test is run.
    QVERIFY2(e.prepare({}, j.all(), QDate(2024, 9, 1)), qPrintable(e.error()));
    // value(0) gives an empty finding when the list is empty, so the message can be built even on
    // success.
    QVERIFY2(e.findings().isEmpty(), qPrintable(e.findings().value(0).line()));
    const QString out = j.file("встроенный.xlsx");
    QVERIFY2(e.write(out), qPrintable(e.error()));
    keepProof(out, "frdo-built-in.xlsx");

    // No number of any part takes the locale's decimal comma.
    const XlsxPackage book = XlsxPackage::read(out);
    // Looks for attributes whose whole value is a number with a comma, such as width="18,71".
    // Lists of cells or texts with commas do not match.
    static const QRegularExpression comma(QStringLiteral("=\"-?\\d+,\\d+\""));
    for (const QString &part : book.partNames())
        QVERIFY2(!comma.match(QString::fromUtf8(book.part(part))).hasMatch(), qPrintable(part));

    // Seven rows are the header, five graduates and one more, which must be empty.
    const QList<QStringList> rows = sheetRows(out, 7);
    QCOMPARE(rows.at(0), registerHeaders());
    // Every row passes every rule of the register, read back from the file.
    const FrdoTemplate builtIn = FrdoTemplate::read(FrdoTemplate::builtInPath());
    for (int r = 1; r <= 5; ++r) {
        // The rules that passed the prepared values now run on what the file really holds, so a
        // value spoilt on writing, such as a lost leading zero, is caught.
        const PrintFindings found = FrdoCheck::check(fromRow(rows.at(r), r - 1), builtIn, QDate(2024, 9, 1));
        QVERIFY2(found.isEmpty(), qPrintable(QString::number(r) + ": " + found.value(0).line()));
    }
    QCOMPARE(rows.at(6), QStringList(46, QString()));
    // Row 0 is the header, so the row number here is the student's id.
    auto cell = [&](int row, C c) { return rows.at(row).at(int(c)); };
    // From here on single cells are compared, since the rules alone would also pass a valid value
    // put in the wrong place. The three ways of giving the speciality, with the code apart, inside
    // the name, or both, must end in the same code and name.
    QCOMPARE(cell(1, C::DocName), QString("Диплом"));
    QCOMPARE(cell(1, C::DocKind), QString("Диплом о среднем профессиональном образовании"));
    QCOMPARE(cell(2, C::DocKind), QString("Диплом о среднем профессиональном образовании с отличием"));
    QCOMPARE(cell(1, C::SpecCode), QString("38.02.01"));
    QCOMPARE(cell(1, C::SpecName), QString("Экономика и бухгалтерский учёт (по отраслям)"));
    QCOMPARE(cell(2, C::SpecCode), QString("38.02.01"));
    QCOMPARE(cell(2, C::SpecName), QString("Экономика и бухгалтерский учёт (по отраслям)"));
    QCOMPARE(cell(3, C::SpecName), QString("Экономика и бухгалтерский учёт (по отраслям)"));
    QCOMPARE(cell(1, C::Programme), QString("Экономика и бухгалтерский учёт (по отраслям)"));
    // 2024 - 2021 = 3, and not the journal's «2 года 10 месяцев».
    QCOMPARE(cell(1, C::StudyLength), QString("3"));
    QCOMPARE(cell(2, C::Patronymic), QString("Алирза оглы"));
    QCOMPARE(cell(3, C::FirstName), QString("Анна"));
    // The patronymic column may not be empty, so a graduate without one gets «Нет».
    QCOMPARE(cell(3, C::Patronymic), QString("Нет"));
    QCOMPARE(cell(3, C::Series), QString("116124"));
    // Cut from the joined 1161240000103; the leading zeros stay, as the number is written as text.
    QCOMPARE(cell(3, C::Number), QString("0000103"));
    QCOMPARE(cell(4, C::Citizenship), QString("398"));
    QCOMPARE(cell(4, C::Snils), QString());
    QCOMPARE(cell(1, C::StudyForm), QString("Очная"));
    QCOMPARE(cell(1, C::EducationForm), QString("В образовательной организации"));
    // Graduate 1 has a source of his own, graduate 3 has none and takes the journal's default.
    QCOMPARE(cell(1, C::Finance), QString("Платное обучение"));
    QCOMPARE(cell(3, C::Finance), QString("Региональный бюджет"));
    QCOMPARE(cell(1, C::TargetContract), QString("Нет"));
    QCOMPARE(cell(1, C::ContractNumber), QString());
    QCOMPARE(cell(2, C::TargetContract), QString("Да"));
    QCOMPARE(cell(2, C::ContractNumber), QString("ЦО-17/2021"));
    QCOMPARE(cell(2, C::EmployerRegion), QString("Москва"));
    QCOMPARE(cell(5, C::Status), QString("Дубликат"));
    QCOMPARE(cell(5, C::LossConfirmed), QString("Да"));
    QCOMPARE(cell(5, C::OrigName), QString("Диплом"));
    QCOMPARE(cell(5, C::OrigSurname), QString("Петрова"));
    // For an ordinary diploma the original's columns stay empty; a value in them would be a
    // finding.
    QCOMPARE(cell(1, C::OrigName), QString());
    // The length stays the template's formula, its result cached.
    const QString sheet = QString::fromUtf8(book.part(sheetPart(book)));
    // The first cell of a shared formula holds its text and range, the later ones only its index.
    // R2 must therefore survive the filling, or R3 and all below would lose their formula.
    QVERIFY(sheet.contains("<c r=\"R2\" s=\"5\"><f t=\"shared\" ref=\"R2:R1001\" si=\"0\">"));
    QVERIFY(sheet.contains("<c r=\"R3\" s=\"5\"><f t=\"shared\" si=\"0\"/><v>3</v></c>"));
}

// Filling must change only what it has to: every other part stays the same to the byte, and in the
// data sheet only the cells below the header and the dimension differ.
void TestFrdoExport::officeTemplateFilledInPlace()
{
    FrdoJournal j;
    const QString templ = j.file("Шаблон.xlsx");
    const auto parts = officeTemplateParts(registerHeaders());
    QVERIFY(writeWorkbook(templ, parts));
    FrdoExport e(*j.q);
    QVERIFY2(e.prepare(templ, j.all(), QDate(2024, 9, 1)), qPrintable(e.error()));
    QVERIFY2(e.findings().isEmpty(), qPrintable(e.findings().value(0).line()));
    QCOMPARE(e.templ().sheetName, QString("Шаблон"));
    const QString out = j.file("выгрузка.xlsx");
    QVERIFY2(e.write(out), qPrintable(e.error()));
    keepProof(out, "frdo-office.xlsx");

    const XlsxPackage book = XlsxPackage::read(out);
    // Equal counts and the comparison by position below together rule out added, lost and
    // reordered parts.
    QCOMPARE(book.partNames().size(), parts.size());
    for (int i = 0; i < parts.size(); ++i) {
        QCOMPARE(book.partNames().at(i), parts.at(i).first);
        if (parts.at(i).first != u"xl/worksheets/sheet2.xml")
            QVERIFY2(book.part(parts.at(i).first) == parts.at(i).second, qPrintable(parts.at(i).first));
    }
    // The sheet: all but its cells as it was; the header row byte for byte.
    const QByteArray before = parts.last().second, after = book.part("xl/worksheets/sheet2.xml");
    // The 6 is the length of "</row>", so the compared piece ends just after the header row.
    const qsizetype headerEnd = before.indexOf("</row>") + 6;
    // The dimension stands before the header and grows from row 3 to row 6, one header and five
    // graduates. It is set back before the comparison, so that all else up to there must be equal.
    QCOMPARE(after.left(headerEnd).replace("A1:AT6", "A1:AT3"), before.left(headerEnd));
    // Protection, validations and margins follow the cells and must come through untouched.
    QCOMPARE(after.mid(after.indexOf("</sheetData>")), before.mid(before.indexOf("</sheetData>")));
    QVERIFY(after.contains("<dimension ref=\"A1:AT6\"/>"));
    // Rows 2 and 3 keep their formula with the result; last year's value is gone.
    QVERIFY(after.contains("<c r=\"R2\" s=\"2\"><f>IF(OR(P2=&quot;&quot;,Q2=&quot;&quot;),&quot;&quot;,Q2-P2)</f><v>3</v></c>"));
    // Row 3 held last year's surname. It would be overwritten by graduate 2 in any case, but must
    // not linger anywhere else in the sheet.
    QVERIFY(!after.contains("Старое"));

    const QList<QStringList> rows = sheetRows(out, 7);
    QCOMPARE(rows.at(0), registerHeaders());
    // Checked against the office's file and not the built-in one, since its lists are those this
    // workbook has to satisfy.
    const FrdoTemplate office = FrdoTemplate::read(templ);
    for (int r = 1; r <= 5; ++r) {
        const PrintFindings found = FrdoCheck::check(fromRow(rows.at(r), r - 1), office, QDate(2024, 9, 1));
        QVERIFY2(found.isEmpty(), qPrintable(QString::number(r) + ": " + found.value(0).line()));
    }
    QCOMPARE(rows.at(1).at(int(C::Surname)), QString("Иванов"));
    // rows.at(3) is sheet row 4, where the template had no formula, and the length is there all
    // the same.
    QCOMPARE(rows.at(3).at(int(C::StudyLength)), QString("3"));
    QCOMPARE(rows.at(5).at(int(C::Status)), QString("Дубликат"));
    QCOMPARE(rows.at(6), QStringList(46, QString()));
}

void TestFrdoExport::listsFromTheTemplate()
{
    FrdoJournal j;
    const QString templ = j.file("Шаблон.xlsx");
    QVERIFY(writeWorkbook(templ, officeTemplateParts(registerHeaders())));
    // Only the financing of student 1 is changed to the value that tells the two lists apart.
    FrdoStore::save(*j.q, "1", FrdoJournal::card({{FrdoStore::snilsKey, "112-233-445 95"},
                                                  {FrdoStore::financeKey, "Средства работодателя"}}));
    // The office's list has the new value; the built-in one does not.
    FrdoExport office(*j.q);
    // One graduate is enough; the others would only add findings of their own.
    QVERIFY(office.prepare(templ, j.all().mid(0, 1), QDate(2024, 9, 1)));
    QVERIFY2(office.findings().isEmpty(), qPrintable(office.findings().value(0).line()));
    // The office's workbook has no list of this name, so a value found here shows that the program
    // falls back to a list from elsewhere instead of taking the missing one as empty.
    QVERIFY(office.templ().list("спВиды").contains("Диплом о среднем профессиональном образовании с отличием"));
    FrdoExport builtIn(*j.q);
    // prepare() still succeeds with a finding. It fails only when the template cannot be used, so
    // the findings have to be asked for separately.
    QVERIFY(builtIn.prepare({}, j.all().mid(0, 1), QDate(2024, 9, 1)));
    QCOMPARE(builtIn.findings().size(), 1);
    QCOMPARE(builtIn.findings().first().rule, Rule::NotInList);
    QCOMPARE(builtIn.findings().first().field, QString("AB «Источник финансирования обучения»"));
}

void TestFrdoExport::sheetFillerKeepsRows()
{
    // A sheet with a prefix of its own, an empty sheetData, and rows far apart.
    QString error;
    const QByteArray empty = "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<x:sheetData/></x:worksheet>";
    // Each row maps column numbers, counted from 1, to a text and a flag. With the flag set the
    // cell is written as a bare value, as for column 18, R; otherwise as an inline string.
    const QList<FrdoSheetFiller::Row> rows = {{{1, {"Диплом & <ко>", false}}, {3, {"\x01", false}}},
                                              {{2, {" край ", false}}, {18, {"3", true}}}};
    QByteArray filled = FrdoSheetFiller::fill(empty, 1, rows, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The 1 passed to fill() is the header's row, so the data start in row 2. The sheet's own
    // prefix x: is carried to each new element, reserved characters are escaped, \x01, which XML
    // cannot hold, becomes _x0001_, and blanks at the edges get xml:space so that they are not
    // dropped.
    QCOMPARE(filled, QByteArray("<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                "<x:sheetData><x:row r=\"2\"><x:c r=\"A2\" t=\"inlineStr\"><x:is><x:t>Диплом &amp; "
                                "&lt;ко&gt;</x:t></x:is></x:c><x:c r=\"C2\" t=\"inlineStr\"><x:is><x:t>_x0001_</x:t>"
                                "</x:is></x:c></x:row><x:row r=\"3\"><x:c r=\"B3\" t=\"inlineStr\"><x:is><x:t "
                                "xml:space=\"preserve\"> край </x:t></x:is></x:c><x:c r=\"R3\"><x:v>3</x:v></x:c>"
                                "</x:row></x:sheetData></x:worksheet>"));
    // Row 9 lies beyond the single row to be filled. Its old value must go, while the row and the
    // cell with their styles stay.
    const QByteArray far = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                           "<row r=\"9\" s=\"4\"><c r=\"B9\" s=\"3\"><v>old</v></c></row></sheetData></worksheet>";
    filled = FrdoSheetFiller::fill(far, 1, rows.mid(0, 1), error);
    // Row 2 is put in before row 9 and not at the end, because the rows of a sheet have to ascend.
    QCOMPARE(filled, QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Диплом &amp; &lt;ко&gt;</t></is></c>"
                                "<c r=\"C2\" t=\"inlineStr\"><is><t>_x0001_</t></is></c></row>"
                                "<row r=\"9\" s=\"4\"><c r=\"B9\" s=\"3\"/></row></sheetData></worksheet>"));
    // A sheet that breaks off gives an empty result together with an error text, so a caller never
    // gets half a sheet.
    QVERIFY(FrdoSheetFiller::fill("<worksheet><sheetData>", 1, rows, error).isEmpty());
    QVERIFY(!error.isEmpty());
}

// The workbook is built under a temporary name beside the target. A leftover there must neither
// stop the next export nor stay behind after it.
void TestFrdoExport::leftoverOfAnEndedExportIsRemoved()
{
    InstallFolder::setPath(QStringLiteral(GRADIX_BIN_DIR));
    const FrdoTemplate t = FrdoTemplate::read(FrdoTemplate::builtInPath());
    QTemporaryDir dir;
    const QString target = dir.filePath("фрдо.xlsx");
    const QString leftover = FrdoWorkbookWriter::temporaryPath(target);
    QCOMPARE(QFileInfo(leftover).fileName(), QString(".фрдо.xlsx.gradix-frdo"));
    // What an export whose program ended midway left: half a zip and no live lock.
    QFile half(leftover);
    QVERIFY(half.open(QIODevice::WriteOnly));
    half.write("PK\x03\x04 half");
    half.close();

    // One filled column is enough here: the writer does not apply the register's rules.
    FrdoGraduate g;
    g.values.insert(C::DocName, "Диплом");
    // An empty string means success, any other is the reason for the failure.
    const QString why = FrdoWorkbookWriter::write(target, t, {g});
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(sheetRows(target, 2, 1).at(1).first(), QString("Диплом"));
    QVERIFY(!QFile::exists(leftover));
    // Hidden entries are listed too, since the temporary name begins with a dot. Nothing but the
    // workbook may remain, so a lock left behind would fail the test as well.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"фрдо.xlsx"});
}

// `kind` chooses the function under test, and `expected` holds as many pieces as that function
// returns.
void TestFrdoExport::pieces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("name") << "name" << " Иванов  Иван Иванович " << QStringList{"Иванов", "Иван", "Иванович"};
    QTest::newRow("оглы") << "name" << "Ахмедов Рашид Алирза оглы" << QStringList{"Ахмедов", "Рашид", "Алирза оглы"};
    QTest::newRow("кызы") << "name" << "Алиева Айгюль Ахмед кызы" << QStringList{"Алиева", "Айгюль", "Ахмед кызы"};
    // With four words the last is the patronymic and the two in the middle are the first name,
    // unless the last is «оглы» or «кызы», which stays with the word before it.
    QTest::newRow("double first name") << "name" << "Петрова Анна Мария Ивановна"
                                       << QStringList{"Петрова", "Анна Мария", "Ивановна"};
    QTest::newRow("double surname") << "name" << "Римская-Корсакова Анна Ивановна"
                                    << QStringList{"Римская-Корсакова", "Анна", "Ивановна"};
    QTest::newRow("no patronymic") << "name" << "Смирнова Анна" << QStringList{"Смирнова", "Анна", ""};
    QTest::newRow("series number") << "sn" << "116124 0000101" << QStringList{"116124", "0000101"};
    QTest::newRow("with №") << "sn" << "116124 №0000101" << QStringList{"116124", "0000101"};
    QTest::newRow("joined") << "sn" << "1161240000101" << QStringList{"116124", "0000101"};
    QTest::newRow("old letters") << "sn" << "СБ 1234567" << QStringList{"СБ", "1234567"};
    QTest::newRow("iso date") << "date" << "2024-06-28" << QStringList{"28.06.2024"};
    // 1900-01-01 is how the journal stores an unset date, so it must come out empty and not as a
    // day of 1900.
    QTest::newRow("empty date") << "date" << "1900-01-01" << QStringList{""};
    // A day that does not exist is passed on unchanged, so that the check can report it as typed
    // instead of finding an empty cell.
    QTest::newRow("not a date") << "date" << "31.02.2024" << QStringList{"31.02.2024"};
    QTest::newRow("snils digits") << "snils" << "11223344595" << QStringList{"112-233-445 95"};
    QTest::newRow("snils typed") << "snils" << "112 233 445-95" << QStringList{"112-233-445 95"};
    // The part before the bar is the code field, the part after it the name field.
    QTest::newRow("code apart") << "speciality" << "38.02.01|Экономика" << QStringList{"38.02.01", "Экономика"};
    QTest::newRow("code in the name") << "speciality" << "|38.02.01 Экономика" << QStringList{"38.02.01", "Экономика"};
    QTest::newRow("code twice") << "speciality" << "38.02.01|38.02.01 - Экономика" << QStringList{"38.02.01", "Экономика"};
    // Even with an empty name field both pieces are found, as the code field held them together.
    QTest::newRow("name in the code") << "speciality" << "38.02.01 Экономика|" << QStringList{"38.02.01", "Экономика"};
}

void TestFrdoExport::pieces()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QStringList got;
    if (kind == "name") {
        QString s, f, p;
        FrdoGraduate::splitName(text, s, f, p);
        got = {s, f, p};
    } else if (kind == "sn") {
        QString s, n;
        FrdoGraduate::splitSeriesNumber(text, s, n);
        got = {s, n};
    } else if (kind == "date") {
        got = {FrdoGraduate::registerDate(text)};
    } else if (kind == "speciality") {
        QString code, name;
        // The first section ends at the first bar, and the second takes all that follows it.
        FrdoGraduate::splitSpeciality(text.section(u'|', 0, 0), text.section(u'|', 1), code, name);
        got = {code, name};
    } else {
        got = {FrdoGraduate::formattedSnils(text)};
    }
    QCOMPARE(got, expected);
}

// Each row must lead to exactly one finding or to none, so where a change would break a second
// rule, further columns are changed to keep that one satisfied.
void TestFrdoExport::checks_data()
{
    QTest::addColumn<QStringList>("changes"); // "column=value", column by its letter
    QTest::addColumn<QString>("column");      // the letter found at, empty: nothing found
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("error");
    const auto none = QString();
    const bool error = true, warning = false;
    // With an empty column no finding is expected, and the rule and severity given are not looked
    // at; Rule::EmptyField is then only a filler.
    auto row = [](const char *name, QStringList changes, const char *column, Rule rule, bool isError) {
        QTest::newRow(name) << changes << QString(column) << int(rule) << isError;
    };
    QTest::newRow("all good") << QStringList{} << none << 0 << false;
    row("A required", {"A="}, "A", Rule::EmptyField, error);
    row("A longer than 20", {"A=Диплом о среднем профессиональном образовании"}, "A", Rule::TooLong, error);
    row("A with digits", {"A=Диплом 2"}, "A", Rule::Characters, error);
    row("B outside the list", {"B=Диплом СПО"}, "B", Rule::NotInList, error);
    row("C outside the list", {"C=Копия"}, "C", Rule::NotInList, error);
    row("D outside the list", {"D=да"}, "D", Rule::NotInList, error);
    row("E required", {"E="}, "E", Rule::EmptyField, error);
    row("F outside the list", {"F=1"}, "F", Rule::NotInList, error);
    row("G outside the list", {"G=СПО"}, "G", Rule::NotInList, error);
    row("H required", {"H="}, "H", Rule::EmptyField, error);
    // The kind of document decides whether series and number are needed: the same empty H that
    // fails above passes for this one.
    row("H not for a certificate", {"H=", "I=", "B=Справка об обучении", "G=Нет"}, "", Rule::EmptyField, false);
    row("H characters", {"H=11#6124"}, "H", Rule::Characters, error);
    row("H longer than 20", {"H=123456789012345678901"}, "H", Rule::TooLong, error);
    row("H «Нет»", {"H=Нет"}, "", Rule::EmptyField, false);
    row("I digits only", {"I=0000101а"}, "I", Rule::Characters, error);
    row("I longer than 30", {"I=1234567890123456789012345678901"}, "I", Rule::TooLong, error);
    row("J required", {"J="}, "J", Rule::EmptyField, error);
    row("J no such day", {"J=31.02.2024"}, "J", Rule::BadDate, error);
    row("J form", {"J=2024-06-28"}, "J", Rule::BadDate, error);
    // For a document of 1949 the other dates move too: born in 1930 the holder is over 14, and
    // 1978 for both years with length 0 keeps P, Q and R in order.
    row("J before 1950", {"J=28.06.1949", "V=17.05.1930", "P=1978", "Q=1978", "R=0"}, "J", Rule::BadDate, error);
    // The check runs as of 01.09.2024, so this is the first day that counts as the future.
    row("J in the future", {"J=02.09.2024"}, "J", Rule::FutureDate, error);
    // The 14th birthday falls on 02.07.2024, four days after the issue on 28.06.2024.
    row("J before the 14th birthday", {"V=02.07.2010"}, "J", Rule::Age, error);
    row("K characters", {"K=101#"}, "K", Rule::Characters, error);
    row("K longer than 30", {"K=1234567890123456789012345678901"}, "K", Rule::TooLong, error);
    // A code missing from the list is only a warning here, unlike the values of the fixed lists
    // above; region AL below is treated in the same way.
    row("L outside the built-in list", {"L=99.02.99"}, "L", Rule::NotInList, warning);
    row("L required", {"L="}, "L", Rule::EmptyField, error);
    row("M characters", {"M=Экономика «и» учёт"}, "M", Rule::Characters, error);
    // One character over the limit, as in the other length rows, so a limit moved by one is
    // noticed.
    row("M longer than 255", {"M=" + QString(256, u'а')}, "M", Rule::TooLong, error);
    row("N required", {"N="}, "N", Rule::EmptyField, error);
    row("O required", {"O="}, "O", Rule::EmptyField, error);
    row("P form", {"P=21"}, "P", Rule::NumberForm, error);
    // R is 2024 - 1977 = 47, which keeps the length right and leaves P as the only fault.
    row("P before 1978", {"P=1977", "R=47"}, "P", Rule::EntryYear, error);
    // The same year passes once the document is a duplicate, with all of the original's columns
    // filled as a duplicate needs.
    row("P 1977 for a duplicate", {"P=1977", "R=47", "C=Дубликат", "D=Да", "AM=Диплом", "AN=116124", "AO=42",
                                   "AP=42", "AQ=30.06.2023", "AR=Иванов", "AS=Иван", "AT=Иванович"},
        "", Rule::EmptyField, false);
    // 2024 - 2025 = -1 fits the formula, and the wrong order of the years is reported once, at P,
    // and not again at Q.
    row("P in the future", {"P=2025", "R=-1"}, "P", Rule::EntryYear, error);
    row("Q before P", {"Q=2020", "R=-1"}, "Q", Rule::EntryYear, error);
    row("Q in the future", {"Q=2025", "R=4"}, "Q", Rule::EntryYear, error);
    row("R not Q - P", {"R=2"}, "R", Rule::NotANumber, error);
    row("R text", {"R=2 года 10 месяцев"}, "R", Rule::NotANumber, error);
    // Entry and graduation in one year give 0, which is a valid length and not an empty one.
    row("R zero", {"P=2024", "R=0"}, "", Rule::EmptyField, false);
    row("S characters", {"S=Ivanov"}, "S", Rule::Characters, error);
    row("S hyphen at the end", {"S=Иванов-"}, "S", Rule::Blanks, error);
    row("S two blanks", {"S=Иванов  Петров"}, "S", Rule::Blanks, error);
    row("S longer than 50", {"S=" + QString(51, u'я')}, "S", Rule::TooLong, error);
    row("S apostrophe and brackets", {"S=Д'Артаньян (Иванов)"}, "", Rule::EmptyField, false);
    row("T required", {"T="}, "T", Rule::EmptyField, error);
    row("U required", {"U="}, "U", Rule::EmptyField, error);
    row("U «Нет»", {"U=Нет"}, "", Rule::EmptyField, false);
    row("V no date", {"V=30.02.2003"}, "V", Rule::BadDate, error);
    row("V before 1900", {"V=01.01.1899"}, "V", Rule::BadDate, error);
    row("W outside the list", {"W=М"}, "W", Rule::NotInList, error);
    // The sum for 112-233-445 is 95, so 96 has the right form and the wrong check digits.
    row("X check sum", {"X=112-233-445 96"}, "X", Rule::Snils, error);
    // The digits are right, but the check wants the register's form; bringing them into it is the
    // work of formattedSnils().
    row("X form", {"X=11223344595"}, "X", Rule::Snils, error);
    row("X required from 2021 for 643", {"X="}, "X", Rule::EmptyField, error);
    // Later changes replace earlier ones, so R ends as 3, which is 2020 - 2017. The issue date
    // alone lifts the demand for a СНИЛС.
    row("X not required before 2021", {"X=", "J=28.06.2020", "Q=2020", "R=-1", "P=2017", "R=3"}, "",
        Rule::EmptyField, false);
    row("X not required for a foreigner", {"X=", "Y=398"}, "", Rule::EmptyField, false);
    // X is emptied as well, which shows that a missing citizenship is reported only at Y and does
    // not demand a СНИЛС.
    row("Y required from 2021", {"Y=", "X="}, "Y", Rule::EmptyField, error);
    row("Y letters", {"Y=RUS", "X="}, "Y", Rule::NumberForm, error);
    row("Y stateless", {"Y=000", "X="}, "", Rule::EmptyField, false);
    row("Z earlier spelling", {"Z=очная"}, "Z", Rule::NotInList, error);
    row("Z required from 2021", {"Z="}, "Z", Rule::EmptyField, error);
    row("Z not required before 2021", {"Z=", "AA=", "AB=", "J=28.06.2020", "Q=2020", "P=2017", "R=3"}, "",
        Rule::EmptyField, false);
    row("AA required from 2021", {"AA="}, "AA", Rule::EmptyField, error);
    row("AB earlier spelling", {"AB=бюджет субъекта РФ"}, "AB", Rule::NotInList, error);
    row("AC required", {"AC="}, "AC", Rule::EmptyField, error);
    // The base for the contract rows. A change appended to it wins, so contract + "AD=" is a full
    // contract without its number.
    const QStringList contract = {"AC=Да", "AD=ЦО-17/2021", "AE=01.09.2021", "AF=АО «Завод»", "AG=1027700132195",
                                  "AH=770101001", "AI=АО «Завод»", "AJ=1027700132195", "AK=770101001",
                                  "AL=Москва"};
    row("contract complete", contract, "", Rule::EmptyField, false);
    row("AD without a contract", {"AD=ЦО-17/2021"}, "AD", Rule::NotAllowed, error);
    row("AD required with a contract", contract + QStringList{"AD="}, "AD", Rule::EmptyField, error);
    row("AD characters", contract + QStringList{"AD=CO-17#"}, "AD", Rule::Characters, error);
    row("AE no date", contract + QStringList{"AE=01.13.2021"}, "AE", Rule::BadDate, error);
    row("AF longer than 200", contract + QStringList{"AF=" + QString(201, u'я')}, "AF", Rule::TooLong, error);
    row("AG not 13 or 15 digits", contract + QStringList{"AG=10277001321"}, "AG", Rule::NumberForm, error);
    row("AH not 9 digits", contract + QStringList{"AH=77010100"}, "AH", Rule::NumberForm, error);
    // Nine zeros pass in AH together with a registration number of 15 digits in AG.
    row("AH sole trader", contract + QStringList{"AH=000000000", "AG=304770000123456"}, "", Rule::EmptyField, false);
    row("AI required with a contract", contract + QStringList{"AI="}, "AI", Rule::EmptyField, error);
    row("AJ not digits", contract + QStringList{"AJ=102770013219X"}, "AJ", Rule::NumberForm, error);
    row("AK not 9 digits", contract + QStringList{"AK=7701010011"}, "AK", Rule::NumberForm, error);
    row("AL outside the built-in list", contract + QStringList{"AL=Московия"}, "AL", Rule::NotInList, warning);
    // The base for the duplicate rows. A gap in it is reported as DuplicateOriginal, not as a
    // plain empty field.
    const QStringList duplicate = {"C=Дубликат", "D=Да", "AM=Диплом", "AN=116124", "AO=42", "AP=42",
                                   "AQ=30.06.2023", "AR=Иванов", "AS=Иван", "AT=Иванович"};
    row("duplicate complete", duplicate, "", Rule::EmptyField, false);
    row("AM without a duplicate", {"AM=Диплом"}, "AM", Rule::NotAllowed, error);
    row("AM required for a duplicate", duplicate + QStringList{"AM="}, "AM", Rule::DuplicateOriginal, error);
    row("AM longer than 100", duplicate + QStringList{"AM=" + QString(101, u'я')}, "AM", Rule::TooLong, error);
    row("AN characters", duplicate + QStringList{"AN=11#6"}, "AN", Rule::Characters, error);
    row("AO digits only", duplicate + QStringList{"AO=42а"}, "AO", Rule::Characters, error);
    row("AO longer than 20", duplicate + QStringList{"AO=123456789012345678901"}, "AO", Rule::TooLong, error);
    row("AP longer than 50", duplicate + QStringList{"AP=" + QString(51, u'1')}, "AP", Rule::TooLong, error);
    // One day after the duplicate's own issue on 28.06.2024.
    row("AQ after J", duplicate + QStringList{"AQ=29.06.2024"}, "AQ", Rule::DateOrder, error);
    row("AR required for a duplicate", duplicate + QStringList{"AR="}, "AR", Rule::DuplicateOriginal, error);
    row("AS characters", duplicate + QStringList{"AS=Ivan"}, "AS", Rule::Characters, error);
    row("AT without a duplicate", {"AT=Иванович"}, "AT", Rule::NotAllowed, error);
}

void TestFrdoExport::checks()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, column);
    QFETCH(int, rule);
    QFETCH(bool, error);

    // The row number, name and journal are not checked by any rule. They are set so that the end
    // of the test can see them carried into the finding.
    FrdoGraduate g;
    g.row = 4;
    g.fullName = "Иванов Иван Иванович";
    g.journal = "Э-41";
    // Columns AD to AT are not given and so stay empty, as they must without a contract and for an
    // original.
    const QStringList good = {
        "A=Диплом", "B=Диплом о среднем профессиональном образовании", "C=Оригинал", "D=Нет", "E=Нет", "F=Нет",
        "G=Среднее профессиональное образование", "H=116124", "I=0000101", "J=28.06.2024", "K=101", "L=38.02.01",
        "M=Экономика и бухгалтерский учёт (по отраслям)", "N=Бухгалтер", "O=Экономика и бухгалтерский учёт",
        "P=2021", "Q=2024", "R=3", "S=Иванов", "T=Иван", "U=Иванович", "V=17.05.2003", "W=Муж",
        "X=112-233-445 95", "Y=643", "Z=Очная", "AA=В образовательной организации", "AB=Федеральный бюджет",
        "AC=Нет"};
    QHash<QString, C> byLetter;
    for (const FrdoColumnInfo &c : FrdoColumns::all())
        byLetter.insert(c.letter, c.id);
    // The changes come after the good values, and insert() replaces, so a column in both ends with
    // the changed value. The text is cut at the first "=" only, and "A=" gives an empty value.
    for (const QString &change : good + changes)
        g.values.insert(byLetter.value(change.section(u'=', 0, 0)), change.section(u'=', 1));
    // Set after the changes, because a change to column C may turn the document into a duplicate.
    g.duplicate = g.value(C::Status) == u"Дубликат";

    InstallFolder::setPath(QStringLiteral(GRADIX_BIN_DIR));
    // Static, so the workbook is read once for all the rows of the table. The folder has to be set
    // before this line is first reached.
    static const FrdoTemplate builtIn = FrdoTemplate::read(FrdoTemplate::builtInPath());
    const PrintFindings found = FrdoCheck::check(g, builtIn, QDate(2024, 9, 1));
    if (column.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.value(0).line()));
        return;
    }
    QVERIFY(!found.isEmpty());
    // A second finding is a failure too, and value(1) puts it into the message: a rule that
    // answers for another's fault would only confuse the office.
    QVERIFY2(found.size() == 1, qPrintable(found.value(1).line()));
    const PrintFinding &f = found.first();
    QCOMPARE(int(f.rule), rule);
    QCOMPARE(f.isError(), error);
    QCOMPARE(f.row, 4);
    // The header is simplified because some of them contain line breaks, which would split the
    // message.
    QCOMPARE(f.field, column + " «" + FrdoColumns::info(byLetter.value(column)).header.simplified() + "»");
    QCOMPARE(f.graduate, QString("Иванов Иван Иванович (журнал «Э-41»)"));
    QVERIFY(!f.fieldKey.isEmpty());
}

void TestFrdoExport::duplicatesInOneUpload()
{
    InstallFolder::setPath(QStringLiteral(GRADIX_BIN_DIR));
    const FrdoTemplate t = FrdoTemplate::read(FrdoTemplate::builtInPath());
    auto graduate = [](const QString &name, const QString &number, const QString &snils, const QString &birth) {
        FrdoGraduate g;
        g.fullName = name;
        g.journal = "Э-41";
        // Only the values that duplicates are told by are filled; the single rules do not run
        // here.
        g.values = {{C::Series, "116124"}, {C::Number, number}, {C::Snils, snils}, {C::BirthDate, birth}};
        return g;
    };
    // Graduate 1 repeats the number of graduate 0, graduate 2 his СНИЛС, graduate 3 his name and
    // birth date in other letter case. Graduate 4 repeats nothing, and the empty СНИЛС he shares
    // with two others must not count as a match.
    const QList<FrdoGraduate> gs = {
        graduate("Иванов Иван Иванович", "0000101", "112-233-445 95", "17.05.2003"),
        graduate("Петров Пётр Петрович", "0000101", "", "01.01.2003"),
        graduate("Сидоров Сидор Сидорович", "0000103", "112-233-445 95", "02.02.2003"),
        graduate("иванов иван иванович", "0000104", "", "17.05.2003"),
        graduate("Кузнецов Кузьма Кузьмич", "0000105", "", "03.03.2003"),
    };
    // Each result pairs the index of the later graduate with a finding that names the earlier one,
    // so the first holder of a value gets none.
    const auto found = FrdoCheck::duplicates(gs, t);
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.at(0).first, 1);
    QCOMPARE(found.at(0).second.field, QString("I «Номер документа»"));
    QVERIFY(found.at(0).second.text.contains("Иванов Иван Иванович (журнал «Э-41»)"));
    QCOMPARE(found.at(1).first, 2);
    QCOMPARE(found.at(1).second.field, QString("X «СНИЛС»"));
    QCOMPARE(found.at(2).first, 3);
    QCOMPARE(found.at(2).second.field, QString("S «Фамилия получателя»"));
    QCOMPARE(found.at(2).second.rule, Rule::DuplicateInUpload);
}

void TestFrdoExport::twoJournalsIntoOneWorkbook()
{
    // The second journal has documents 201 to 205, other СНИЛС and birth dates one day later, so
    // by itself it shares nothing with the first that counts as a duplicate.
    FrdoJournal first, second(201);
    // The second group's honours graduate holds the first group's first document.
    second.q->exec("update students set diplom_sn='116124 0000101' where id=2");
    // The fixtures let go of both journals, so the command line opens files that this test no
    // longer holds.
    first.q.reset();
    first.db.reset();
    second.q.reset();
    second.db.reset();
    const QString out = first.file("год.xlsx");
    CliRun r = CliRun::of({"export-frdo", first.path, second.path, "--out", out});
    // Code 1 means that errors were found. The line number in the message is the graduate's place
    // in his own journal, 2, not the row he would take in the workbook.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains("строка 2: Ахмедов Рашид Алирза оглы (журнал «journal»): I «Номер документа»: ошибка: "
                            "Совпадает серия и номер документа с выпускником Иванов Иван Иванович (журнал «journal»)"),
             qPrintable(r.out));
    QVERIFY2(r.err.contains("Журналов: 2, выпускников: 10, ошибок: 1,"), qPrintable(r.err));
    // One error in one journal holds back the whole workbook.
    QVERIFY(!QFile::exists(out));
    // Reopened just long enough to give the graduate a number of his own, and closed again before
    // the next run.
    second.db = std::make_unique<SQLite::Database>(second.path.toStdString(), SQLite::OPEN_READWRITE);
    second.db->exec("update students set diplom_sn='116124 0000202' where id=2");
    second.db.reset();
    r = CliRun::of({"export-frdo", first.path, second.path, "--out", out});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    // Twelve rows are the header, twice five graduates and an empty one. Rows 1 to 5 are the first
    // journal, 6 to 10 the second, in the order of the arguments.
    const QList<QStringList> rows = sheetRows(out, 12);
    QCOMPARE(rows.at(1).at(int(C::Surname)), QString("Иванов"));
    QCOMPARE(rows.at(6).at(int(C::RegNumber)), QString("201"));
    QCOMPARE(rows.at(10).at(int(C::Status)), QString("Дубликат"));
    QCOMPARE(rows.at(11), QStringList(46, QString()));
    // A choice of rows has no clear meaning for two journals, so it is refused as wrong use with
    // code 2.
    QCOMPARE(CliRun::of({"export-frdo", first.path, second.path, "--out", out, "--rows", "1"}).code, 2);
}

void TestFrdoExport::journalHeldByAnotherProgram()
{
    FrdoJournal j;
    j.q.reset();
    j.db.reset();
    // The bytes are taken after the fixture has closed the journal, so its own writing cannot show
    // up as a difference.
    const QByteArray before = [&] {
        QFile f(j.path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Another program's lock beside the journal: the export reads it as saved and
    // neither waits, nor takes it, nor writes anything there.
    QFile lock(j.path + ".lock");
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write("user=другой\ncomputer=office-2\n");
    lock.close();
    const QString out = j.file("выгрузка.xlsx");
    CliRun r = CliRun::of({"export-frdo", j.path, "--out", out});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QFile f(j.path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QFile again(j.path + ".lock");
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), QByteArray("user=другой\ncomputer=office-2\n"));
    // The journal, the other program's lock and the workbook; any side file left by the export
    // would make it four.
    QCOMPARE(QDir(j.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// Values in the spelling of earlier journals must be rewritten to the register's. Students 1 and 2
// share one old pair, 3 has another, 4 is already right and must not be reported, and 5 has
// nothing.
void TestFrdoExport::upgradeMapsEarlierSpellings()
{
    FrdoJournal j;
    j.q->exec("update frdo set study_form='очная', finance='бюджет субъекта РФ' where student_id in (1, 2)");
    j.q->exec("update frdo set study_form='очно-заочная', finance='по договору' where student_id=3");
    j.q->exec("update frdo set finance='Местный бюджет' where student_id=4");
    j.q->exec("insert or replace into frdo_defaults (name, value) values ('finance', 'местный бюджет')");
    // An older default held the kind of document in the name. As doc_kind is missing, the upgrade
    // must move the text there and put «Диплом» in its place.
    j.q->exec("insert or replace into frdo_defaults (name, value) values "
              "('doc_name', 'Диплом о среднем профессиональном образовании')");
    j.q->exec("delete from frdo_defaults where name='doc_kind'");
    QStringList mapped;
    UpgradeJournalSchema(*j.db, nullptr, nullptr, &mapped);
    // Cards are counted for each old spelling, while a journal default is reported without a
    // count.
    QCOMPARE(mapped, (QStringList{"Форма обучения: «очная» → «Очная» (карточек: 2)",
                                  "Форма обучения: «очно-заочная» → «Очно-заочная (вечерняя)» (карточек: 1)",
                                  "Источник финансирования: «бюджет субъекта РФ» → «Региональный бюджет» (карточек: 2)",
                                  "Источник финансирования: «по договору» → «Платное обучение» (карточек: 1)",
                                  "Источник финансирования по умолчанию для журнала: «местный бюджет» → «Местный бюджет»",
                                  "Наименование документа: «Диплом о среднем профессиональном образовании» → «Диплом», "
                                  "вид документа: «Диплом о среднем профессиональном образовании»"}));
    // Student 4 keeps his source and an empty form, and student 5 stays empty in both: the upgrade
    // fills nothing in.
    QCOMPARE(j.column("select study_form || '|' || finance from frdo order by student_id"),
             (QStringList{"Очная|Региональный бюджет", "Очная|Региональный бюджет",
                          "Очно-заочная (вечерняя)|Платное обучение", "|Местный бюджет", "|"}));
    QCOMPARE(j.scalar("select value from frdo_defaults where name='doc_kind'"),
             QString("Диплом о среднем профессиональном образовании"));
    // Cleared first, so that anything in the list comes from the second upgrade. That one must
    // find nothing left to map.
    mapped.clear();
    UpgradeJournalSchema(*j.db, nullptr, nullptr, &mapped);
    QVERIFY(mapped.isEmpty());

    // gradix-cli upgrade says so.
    j.q->exec("update frdo set study_form='заочная' where student_id=5");
    j.q.reset();
    j.db.reset();
    const CliRun r = CliRun::of({"upgrade", j.path});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains("Значения для ФИС ФРДО записаны так, как их пишет реестр:\n"
                            "  Форма обучения: «заочная» → «Заочная» (карточек: 1)\n"),
             qPrintable(r.out));
}

void TestFrdoExport::cardKeepsRegisterData()
{
    FrdoJournal j;
    CardStore store(*j.q);
    TSettings card = store.LoadCard("2");
    // The register's data are kept apart from the student's row, so they are added to the card
    // after it is loaded, the journal's defaults along with the graduate's own values.
    FrdoStore::appendTo(*j.q, "2", card);
    QCOMPARE(card.GetValue(FrdoStore::snilsKey), QString("087-654-303 00"));
    QCOMPARE(card.GetValue(FrdoStore::contractNumberKey), QString("ЦО-17/2021"));
    QCOMPARE(card.GetValue(FrdoStore::defContractKey), QString("Нет"));
    QCOMPARE(card.GetValue(FrdoStore::defEducationFormKey), QString("В образовательной организации"));
    card.SetValue(FrdoStore::programmeKey, "Экономика и бухгалтерский учёт (углублённая подготовка)");
    // A default is edited through a card but belongs to the journal: saved with card 2, it must
    // show up for student 1 below.
    card.SetValue(FrdoStore::defLevelKey, "Среднее профессиональное образование – программа подготовки специалистов среднего звена");
    store.SaveCard("2", card);
    QCOMPARE(j.scalar("select programme from frdo where student_id=2"),
             QString("Экономика и бухгалтерский учёт (углублённая подготовка)"));
    // The effective values are the graduate's own with the defaults in the gaps; student 1 has no
    // level of his own.
    QCOMPARE(FrdoStore::effectiveValues(*j.q, "1").GetValue(FrdoStore::levelKey),
             QString("Среднее профессиональное образование – программа подготовки специалистов среднего звена"));

    // The journal upgrade keeps what the table holds and adds what an older one lacks.
    j.q->exec("create table frdo_old as select student_id, snils from frdo");
    j.q->exec("drop table frdo");
    j.q->exec("alter table frdo_old rename to frdo");
    // Run twice, since the second pass meets the columns that the first has added and must accept
    // them.
    UpgradeJournalSchema(*j.db);
    UpgradeJournalSchema(*j.db);
    // In SQL joining with null gives null, so the trailing bar also shows that the added column
    // reads as an empty text.
    QCOMPARE(j.scalar("select snils || '|' || employer_region from frdo where student_id=2"), QString("087-654-303 00|"));

    // Deleting a card has to take its register row along, or data on a removed person would stay
    // in the journal.
    store.DeleteCard("2");
    QCOMPARE(j.scalar("select count(*) from frdo where student_id=2"), QString("0"));

    // gradix-cli show lists the register's fields of a card.
    j.q.reset();
    j.db.reset();
    const CliRun r = CliRun::of({"show", j.path, "--card", "1"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains("Для ФИС ФРДО по умолчанию:\n  FrdoDefDocName=Диплом\n"), qPrintable(r.out.left(600)));
    QVERIFY(r.out.contains("\n  FrdoDefContract=Нет\n"));
    QVERIFY(r.out.contains("\n  FrdoDefEduForm=В образовательной организации\n"));
    QVERIFY(r.out.contains("\nFrdoSnilsEdit=112-233-445 95\n"));
}

void TestFrdoExport::importsMapRegisterFields()
{
    TSettings columns;
    // Import lines begin with T, followed by the target field; the prefix frdo. sets the
    // register's fields apart. FINANCE in capitals shows that case does not matter.
    columns.AddLine("TFIO=Петров Пётр Петрович");
    columns.AddLine("Tfrdo.snils=112-233-445 95");
    columns.AddLine("Tfrdo.FINANCE=Местный бюджет");
    columns.AddLine("Tfrdo.target_contract=Да");
    columns.AddLine("Tfrdo.employer_ogrn=1027700132195");
    const TSettings taken = FrdoStore::takeImportColumns(columns);
    // The call also changes its argument: the register's lines are taken out, so the rest of the
    // import sees only the fields it knows.
    QCOMPARE(columns.lines(), QStringList{"TFIO=Петров Пётр Петрович"});
    QCOMPARE(taken.GetValue(FrdoStore::snilsKey), QString("112-233-445 95"));
    QCOMPARE(taken.GetValue(FrdoStore::financeKey), QString("Местный бюджет"));
    QCOMPARE(taken.GetValue(FrdoStore::contractKey), QString("Да"));
    QCOMPARE(taken.GetValue(FrdoStore::employerOgrnKey), QString("1027700132195"));
    TSettings unknown;
    // A misspelt field stops the import with an exception instead of being dropped in silence.
    unknown.AddLine("Tfrdo.shoe_size=42");
    QVERIFY_THROWS_EXCEPTION(JournalError, FrdoStore::takeImportColumns(unknown));

    // Both imports' maps name every register field of a graduate.
    for (const char *file : {"csv.ini", "import.ini"}) {
        // The maps are the shipped ones from the install folder, kept in Windows-1251 and decoded
        // before the search.
        QFile f(QStringLiteral(GRADIX_BIN_DIR "/") + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = Windows1251::decode(f.readAll());
        // The line end is part of the search, so a field whose name is only the beginning of
        // another's is not taken as present. Both kinds of line end are allowed.
        for (const FrdoStore::Field &field : FrdoStore::graduateFields())
            QVERIFY2(text.contains("=Tfrdo." + QString::fromLatin1(field.column) + "\r\n")
                         || text.contains("=Tfrdo." + QString::fromLatin1(field.column) + "\n"),
                     qPrintable(QString(file) + ": " + field.column));
    }
}

void TestFrdoExport::commandLine()
{
    FrdoJournal j;
    j.q.reset();
    j.db.reset();
    // A CSV import carries the register's fields after the name; the export writes them.
    QFile csv(j.file("выпуск.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // The СНИЛС has the check digits 96 where 95 would be right, so the import takes it and the
    // export is the one to object.
    csv.write(Windows1251::encode(QStringLiteral("Петров;Пётр;Петрович;М;;11223344596;643;Очная;Платное обучение\r\n")));
    csv.close();
    CliRun r = CliRun::of({"import-csv", j.path, csv.fileName(), "--separate"});
    QVERIFY2(r.code == 0, qPrintable(r.err));

    const QString out = j.file("выгрузка.xlsx");
    // The imported graduate follows the five of the fixture and is therefore row 6.
    r = CliRun::of({"export-frdo", j.path, "--out", out, "--rows", "6"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains("строка 6: Петров Пётр Петрович (журнал «journal»): X «СНИЛС»: ошибка: СНИЛС "
                            "«112-233-445 96» неверен"),
             qPrintable(r.out));
    QVERIFY(r.err.contains("Файл не записан"));
    QVERIFY(!QFile::exists(out));

    // With --force the workbook is written in spite of the errors, but the code stays 1, so a
    // script can still tell that something was wrong.
    r = CliRun::of({"export-frdo", j.path, "--out", out, "--rows", "6", "--force"});
    QCOMPARE(r.code, 1);
    QVERIFY(QFile::exists(out));
    const QList<QStringList> rows = sheetRows(out, 2);
    // The wrong number is written in the register's form but with its digits as imported.
    QCOMPARE(rows.at(1).at(int(C::Snils)), QString("112-233-445 96"));
    QCOMPARE(rows.at(1).at(int(C::Finance)), QString("Платное обучение"));

    // Writes over the workbook from the run before. Row 4 being empty below shows that just the
    // two chosen graduates were written.
    r = CliRun::of({"export-frdo", j.path, "--out", out, "--rows", "1-2"});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QCOMPARE(sheetRows(out, 4).at(3).at(0), QString());

    // Code 2 covers wrong use and unreadable input: no --out, rows that are not numbers, a journal
    // that does not exist.
    QCOMPARE(CliRun::of({"export-frdo", j.path}).code, 2);
    QCOMPARE(CliRun::of({"export-frdo", j.path, "--out", out, "--rows", "x"}).code, 2);
    QCOMPARE(CliRun::of({"export-frdo", j.file("нет.db3"), "--out", out}).code, 2);
}

void TestFrdoExport::unknownTemplate()
{
    FrdoJournal j;
    // The register changed its headers: one new, one gone, two swapped.
    QStringList headers = registerHeaders();
    // The edits go by the register's own positions, so the column is removed last. From then on
    // everything right of AA stands one column further left.
    headers.swapItemsAt(int(C::Surname), int(C::FirstName));
    headers[int(C::Programme)] = "Профиль подготовки";
    headers.removeAt(int(C::EducationForm));
    const QString templ = j.file("Шаблон 2025.xlsx");
    // Marked red, the new column is required: the export refuses, naming it.
    QVERIFY(writeWorkbook(templ, officeTemplateParts(headers)));
    // Refused, because the office would otherwise get a workbook with a required column left
    // empty.
    FrdoExport refused(*j.q);
    QVERIFY(!refused.prepare(templ, j.all(), QDate(2024, 9, 1)));
    QVERIFY2(refused.error().contains("обязательные столбцы, которые программа не знает и заполнить не может: "
                                      "O «Профиль подготовки»"),
             qPrintable(refused.error()));
    // The new column and the missing one both show O: the first letter is its place in this
    // template, the second its place in the register.
    QVERIFY(refused.error().contains("нет столбцов: O «Наименование образовательной программы»"));
    // Not marked, it is left empty and the rest filled by header.
    QVERIFY(writeWorkbook(templ, officeTemplateParts(headers, {"Профиль подготовки"})));
    FrdoExport e(*j.q);
    QVERIFY2(e.prepare(templ, j.all(), QDate(2024, 9, 1)), qPrintable(e.error()));
    const FrdoTemplate::Changes ch = e.templ().changes();
    QCOMPARE(ch.added, QStringList{"Профиль подготовки"});
    QCOMPARE(ch.missing, (QStringList{"O «Наименование образовательной программы»",
                                     "AA «Форма получения образования на момент прекращения образовательных отношений»"}));
    // Each entry gives the register's letter first and then the column where the header stands
    // now. AB is listed only because the removal of AA shifted it.
    QVERIFY(ch.moved.contains("S «Фамилия получателя»: в столбце T"));
    QVERIFY(ch.moved.contains("T «Имя получателя»: в столбце S"));
    QVERIFY(ch.moved.contains("AB «Источник финансирования обучения»: в столбце AA"));
    QVERIFY(e.doneMessage("out.xlsx").contains("Профиль подготовки"));
    const QString out = j.file("выгрузка.xlsx");
    QVERIFY2(e.write(out), qPrintable(e.error()));
    // With one header removed the sheet is 45 columns wide.
    const QList<QStringList> rows = sheetRows(out, 2, 45);
    // The ids index the register's order, and this template has the two names swapped, so the
    // place of the surname holds the first name. This shows that filling goes by header and not by
    // position.
    QCOMPARE(rows.at(1).at(int(C::Surname)), QString("Иван"));
    QCOMPARE(rows.at(1).at(int(C::FirstName)), QString("Иванов"));
    QCOMPARE(rows.at(1).at(int(C::Programme)), QString());
}

// Three ways of failing that must be told apart in the message: a file that is no workbook, a
// workbook without known headers, and no file at all. The same export object is used again after
// each refusal.
void TestFrdoExport::notATemplate()
{
    FrdoJournal j;
    QFile text(j.file("список.xlsx"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    // Plain text under an .xlsx name, so the contents have to be looked at and not the extension.
    text.write(Windows1251::encode(QStringLiteral("ФИО;Группа\r\nИванов;Э-41\r\n")));
    text.close();
    FrdoExport e(*j.q);
    QVERIFY(!e.prepare(text.fileName(), j.all()));
    QVERIFY2(e.error().contains("не удалось прочитать как книгу Excel"), qPrintable(e.error()));
    const QString other = j.file("книга.xlsx");
    // A complete and readable workbook that differs from a template only in its headers.
    QVERIFY(writeWorkbook(other, officeTemplateParts({"ФИО", "Группа"})));
    QVERIFY(!e.prepare(other, j.all()));
    QVERIFY2(e.error().contains("не найдено ни одного известного столбца"), qPrintable(e.error()));
    QVERIFY(!e.prepare(j.file("нет.xlsx"), j.all()));
    QVERIFY(e.error().contains("не найден"));
}

// The class is declared in a source file, so the meta-object code for its slots has to be included
// at the end, after the class is complete.
QTEST_MAIN(TestFrdoExport)
#include "test_frdo_export.moc"
