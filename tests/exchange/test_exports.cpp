/*
 * Runs whole exports from a scratch journal to CSV, DBF and ISECUB text files, then reads the
 * files back and compares them with what was stored. Each test fills its own journal through
 * addGraduate, passes the shared query text to an exporter and examines the ExportResult: the name
 * actually written, the error or abandonment, and the list of values that had to be altered. The
 * CSV and DBF exporters also ask an ExportDetailsSource about the graduates, and that source can
 * stop the export. Expected fields are mostly addressed by position, so a change in field order
 * shows up here first.
 */
#include "ExchangeFixtures.h"

#include "cards/JournalMarkLists.h"
#include "core/Windows1251.h"
#include "exchange/CsvExport.h"
#include "exchange/DbfExport.h"
#include "exchange/ExportDetails.h"
#include "exchange/GraduateExportRows.h"
#include "exchange/IsecubExport.h"

#include <QtTest>
#include <shapefil.h>

using namespace ExchangeFixtures;

namespace {

// The order matters: tests find a graduate by line or record number, so names are chosen with
// their sorted place in mind.
const QString listOrder = "select * from students order by FIO";

// Adds one graduate whose remaining columns are fixed, so tests can compare against known values
// such as "Работа" or "Школа 5". The bound values must keep the order of the question marks: name,
// dative name, diploma series with number, honours flag, duplicate flag, issue date. An empty
// vidDate stores an empty text, not NULL, while resh_date is NULL for everyone.
void addGraduate(ScratchJournal &j, const QString &fio, const QString &sn, int otl, int dublikat,
                 const QString &datFio = "Дательный", const QString &vidDate = "2011-06-25")
{
    j.q->exec("insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, dok_pred_num, school,"
              " uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num, diplom_otl, diplom_dublikat,"
              " vid_date, birth_date, resh_date, spec_kod, diplom_regnum, zakonchil_god)"
              " values (?, ?, ?, 'Работа', 'ГЭК', 'Аттестат', '77', 'Школа 5', 'ВУЗ', 'Колледж', 'Экономист',"
              " 'Экономика', 'Финансы', '12-к', ?, ?, ?, '1990-02-01', NULL, '080100', '101', 2011)",
              {fio, datFio, sn, otl, dublikat, vidDate});
}

// Answers with fixed details and abandons at graduate `abandonAt` (from 1; 0 never).
struct CountingDetails : ExportDetailsSource {
    ExportDetails details;
    int abandonAt = 0;
    int asked = 0;
    void startExport() override {}
    std::optional<ExportDetails> detailsFor(const QString &, const QString &) override
    {
        // Counting comes before the comparison, so an abandonAt of 0 can never match and the
        // abandoning call is itself counted: with abandonAt 3, two graduates get details and asked
        // ends at 3.
        ++asked;
        if (asked == abandonAt)
            return std::nullopt;
        return details;
    }
};

// Decodes a written file and splits it at CR LF, so a break that slipped into a value shows up as
// an extra line. A file without the closing CR LF comes back as one explanatory line.
QStringList fileLines(const QString &path)
{
    QString text = Windows1251::decode(readFile(path));
    if (!text.endsWith("\r\n"))
        return {"no CR LF at the end"};
    // Without this the final break would add an empty string to the list and every line count
    // would be one too high.
    text.chop(2);
    return text.split("\r\n");
}

} // namespace

class TestExports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void csvLines_data();
    void csvLines();
    void emptyJournalGivesHeaderOnly();
    void separatorsInValuesReplaced();
    void formulasGoInAsText();
    void nullCodesAreEmpty();
    void readOnlyTargetRefused();
    void abandonLeavesFileUnchanged();
    void dbfReadsBack();
    void dbfStructureIsFixed();
    void isecubLines();
};

// The name takes one field or three, hence 45 or 47. Each field is followed by ";", so these are
// also the separator counts of a data line.
void TestExports::csvLines_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("fields");
    QTest::newRow("one field") << int(CsvLayout::OneField) << 45;
    QTest::newRow("three fields") << int(CsvLayout::SeparateFields) << 47;
}

void TestExports::csvLines()
{
    QFETCH(int, layout);
    QFETCH(int, fields);
    ScratchJournal j;
    addGraduate(j, "Иванов Иван Иванович", "ВСГ 0123456", 1, 0);
    addGraduate(j, "Петрова Анна", "0123456", 0, 1);
    addGraduate(j, "Сидоров Петр Ильич оглы", "", 7, 0);
    CountingDetails details;
    // These reappear in Иванов's line below: "К-1" at field 0, "Бакалавр" shortened to "Б", "62"
    // next to it and "15" further on.
    details.details = {"К-1", "Бакалавр", "62", "15"};

    // The name is given with .txt on purpose: the export must replace the suffix and report the
    // name it really wrote.
    const ExportResult r = CsvExport::ExportCsv(*j.q, listOrder, j.file("выпуск.txt"), CsvLayout(layout), details);
    QVERIFY2(r.written(), qPrintable(r.error));
    QCOMPARE(r.fileName, j.file("выпуск.csv"));
    QCOMPARE(details.asked, 3);
    const QStringList lines = fileLines(r.fileName);
    QCOMPARE(lines.size(), 4);
    // The header is the same in both layouts and has 16 names. They correspond to fields 29 to 44
    // of a one-field line, with BIRTHDAY at 29, DFIO at 33 and VKR at 44, so values are looked up
    // by position and not through the header.
    QCOMPARE(lines.first(), QString("BIRTHDAY;INTEST;VKR_BALL;GAK_BALL;DFIO;PRED_DOC_NOM;PRED_DOC_YEAR;INYEAR;SROK;"
                                    "NAM_SPECIALIZE;UZ_END;UZ_IN;SCHOOL;PRED_DOC_NAME;GAK;VKR;"));
    for (int i = 1; i < lines.size(); ++i) {
        QCOMPARE(lines.at(i).count(';'), fields);
        QVERIFY(lines.at(i).endsWith(';'));
    }
    // Gives 0 or 2. Positions up to 3 are the same in both layouts, and every later one moves by
    // this amount: the honours answer is at 11 with one name field and at 13 with three.
    const int shift = fields - 45; // the name takes three fields
    const QStringList ivanov = lines.at(1).split(';');
    QCOMPARE(ivanov.mid(0, 3), (QStringList{"К-1", "101", ""}));
    if (shift)
        QCOMPARE(ivanov.mid(3, 3), (QStringList{"Иванов", "Иван", "Иванович"}));
    else
        QCOMPARE(ivanov.at(3), QString("Иванов Иван Иванович"));
    QCOMPARE(ivanov.mid(4 + shift, 8), (QStringList{"Экономика", "080100", "K", "Б", "62", "Экономист", "2011", "ДА"}));
    // The stored "ВСГ 0123456" is split at the blank into series and number. The date 01.01.1900
    // is expected although no stored value or detail holds it.
    QCOMPARE(ivanov.mid(12 + shift, 7), (QStringList{"ВСГ", "0123456", "25.06.2011", "", "15", "01.01.1900", "12-к"}));
    QCOMPARE(ivanov.at(21 + shift), QString("В"));
    QCOMPARE(ivanov.at(29 + shift), QString("01.02.1990"));
    QCOMPARE(ivanov.at(33 + shift), QString("Дательный"));
    QCOMPARE(ivanov.at(44 + shift), QString("Работа"));

    const QStringList petrova = lines.at(2).split(';');
    // A diploma value without a blank is all number, and its series stays empty.
    QCOMPARE(petrova.mid(12 + shift, 2), (QStringList{"", "0123456"}));
    QCOMPARE(petrova.at(11 + shift), QString("НЕТ"));
    // The duplicate flag decides this letter: "Д" for 1, "В" for 0 as in Иванов's line.
    QCOMPARE(petrova.at(21 + shift), QString("Д"));
    if (shift)
        QCOMPARE(petrova.mid(3, 3), (QStringList{"Петрова", "Анна", ""}));
    // A flag other than 0 or 1 gives an empty field.
    QCOMPARE(lines.at(3).split(';').at(11 + shift), QString());
}

void TestExports::emptyJournalGivesHeaderOnly()
{
    ScratchJournal j;
    FixedExportDetails details({});
    // Having no graduates is not an error: the file is still written, with the header as its
    // single line.
    const ExportResult r = CsvExport::ExportCsv(*j.q, listOrder, j.file("пусто.csv"), CsvLayout::OneField, details);
    QVERIFY(r.written());
    QCOMPARE(fileLines(r.fileName).size(), 1);
}

// A ";" or a line break inside a value would shift or split the line: replaced, listed.
void TestExports::separatorsInValuesReplaced()
{
    ScratchJournal j;
    addGraduate(j, "Иванов Иван Иванович", "", 0, 0, "Иванову; Ивану");
    j.q->exec("update students set school = 'Школа 5\r\nг. Тверь'");
    FixedExportDetails details({});
    const ExportResult r = CsvExport::ExportCsv(*j.q, listOrder, j.file("a.csv"), CsvLayout::OneField, details);
    QVERIFY2(r.written(), qPrintable(r.error));
    const QStringList lines = fileLines(r.fileName);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1).count(';'), 45);
    QCOMPARE(lines.at(1).split(';').at(33), QString("Иванову, Ивану"));
    QCOMPARE(lines.at(1).split(';').at(41), QString("Школа 5 г. Тверь"));
    // Changes follow the field order, DFIO at 33 before SCHOOL at 41. The list shows a line break
    // as "↵", so an entry stays on one line, and a CR LF pair becomes one blank, not two.
    QCOMPARE(r.changes, (QStringList{"«Иванов Иван Иванович», DFIO: «Иванову; Ивану» записано как «Иванову, Ивану»",
                                     "«Иванов Иван Иванович», SCHOOL: «Школа 5↵г. Тверь» записано как «Школа 5 г. Тверь»"}));
    QVERIFY(r.changesText().contains("a.csv"));
}

// A spreadsheet may evaluate a cell that starts with "=", "+" or "@", so such values get a leading
// apostrophe. A plain negative number or a single dash keeps its form, or ordinary data would be
// altered.
void TestExports::formulasGoInAsText()
{
    ScratchJournal j;
    addGraduate(j, "Иванов Иван Иванович", "-", 0, 0, "=HYPERLINK(\"http://x\";\"Открыть\")");
    j.q->exec("update students set school = '+7 999 123', kvalify = '@SUM(A1)', specialize = '-5', gak = '-'");
    FixedExportDetails details({});
    const ExportResult r = CsvExport::ExportCsv(*j.q, listOrder, j.file("a.csv"), CsvLayout::OneField, details);
    QVERIFY2(r.written(), qPrintable(r.error));
    const QStringList fields = fileLines(r.fileName).at(1).split(';');
    // Both replacements meet here: the apostrophe goes in front, and the ";" between the arguments
    // becomes "," so that the field is not split.
    QCOMPARE(fields.at(33), QString("'=HYPERLINK(\"http://x\",\"Открыть\")"));
    QCOMPARE(fields.at(41), QString("'+7 999 123"));
    QVERIFY(fields.contains("'@SUM(A1)"));
    QVERIFY(fields.contains("-5"));
    QVERIFY(fields.contains("-"));
    QVERIFY(!fields.contains("'-5") && !fields.contains("'-"));
    QVERIFY(r.changes.contains("«Иванов Иван Иванович», SCHOOL: «+7 999 123» записано как «'+7 999 123»"));
}

// A graduate without speciality codes gets empty ones, not the previous graduate's.
void TestExports::nullCodesAreEmpty()
{
    ScratchJournal j;
    // Must sort first and have a code, since only then would a value carried over into the next
    // line be noticed.
    addGraduate(j, "Алексеев Олег", "", 0, 0);
    addGraduate(j, "Борисов Пётр", "", 0, 0);
    j.q->exec("update students set spec_kod = NULL, spec_sprav = NULL where FIO = 'Борисов Пётр'");
    FixedExportDetails details({});
    const ExportResult r = CsvExport::ExportCsv(*j.q, listOrder, j.file("a.csv"), CsvLayout::OneField, details);
    QVERIFY2(r.written(), qPrintable(r.error));
    const QStringList lines = fileLines(r.fileName);
    QCOMPARE(lines.at(1).split(';').at(5), QString("080100"));
    QCOMPARE(lines.at(2).split(';').mid(5, 2), (QStringList{"", ""}));
}

// A read-only file is refused by every export, and stays as it was.
void TestExports::readOnlyTargetRefused()
{
    ScratchJournal j;
    addGraduate(j, "Иванов Иван Иванович", "", 0, 0);
    for (const QString &name : {QString("реестр.csv"), QString("реестр.dbf")}) {
        const QString path = writeFile(j.file(name), "old");
        QFile::setPermissions(path, QFile::ReadOwner);
        FixedExportDetails details({});
        const ExportResult r = name.endsWith(".csv")
            ? CsvExport::ExportCsv(*j.q, listOrder, path, CsvLayout::OneField, details)
            : DbfExport::Export2Dbf(*j.q, listOrder, path, details);
        QVERIFY(!r.written());
        // The message has to name the file as well as the reason, because the user sees only this
        // text.
        QVERIFY2(r.error.contains(name) && r.error.contains("только для чтения"), qPrintable(r.error));
        QCOMPARE(readFile(path), QByteArray("old"));
    }
}

// Details are refused at the third of four graduates, when two have already been answered. The old
// content must survive byte for byte, and the result must report abandonment, with no further
// graduate asked about.
void TestExports::abandonLeavesFileUnchanged()
{
    ScratchJournal j;
    for (const char *fio : {"А", "Б", "В", "Г"})
        addGraduate(j, QString::fromUtf8(fio), "", 0, 0);
    const QByteArray before = cp1251("старое содержимое\r\n");
    for (const QString &name : {QString("старый.csv"), QString("старый.dbf")}) {
        const QString path = writeFile(j.file(name), before);
        CountingDetails details;
        details.abandonAt = 3;
        const ExportResult r = name.endsWith(".csv")
            ? CsvExport::ExportCsv(*j.q, listOrder, path, CsvLayout::OneField, details)
            : DbfExport::Export2Dbf(*j.q, listOrder, path, details);
        QVERIFY(r.abandoned);
        QVERIFY(!r.written());
        QCOMPARE(details.asked, 3);
        QCOMPARE(readFile(path), before);
    }
    // Counts the two old files and one other entry. Hidden entries are included so that a
    // temporary file left behind by either export would raise the number.
    QCOMPARE(QDir(j.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

void TestExports::dbfReadsBack()
{
    ScratchJournal j;
    addGraduate(j, "Ёлкина Юлия Эдуардовна", "ВСГ 0123456", 1, 0);
    // The empty issue date is there to show that a date field can stay blank in the table.
    addGraduate(j, "Иванов Иван Иванович", "АБ 1", 0, 0, "Иванову Ивану Ивановичу", "");
    FixedExportDetails details({"К-1", "Магистр", "62", "15"});
    const ExportResult r = DbfExport::Export2Dbf(*j.q, listOrder, j.file("реестр.txt"), details);
    QVERIFY2(r.written(), qPrintable(r.error));
    QCOMPARE(r.fileName, j.file("реестр.dbf"));

    const QByteArray bytes = readFile(r.fileName);
    QCOMPARE(uchar(bytes.at(0)), uchar(0x03));   // dBase III
    QCOMPARE(uchar(bytes.at(29)), uchar(0xC9));  // Russian Windows code page

    DBFHandle dbf = DBFOpen(QFile::encodeName(r.fileName).constData(), "rb");
    QVERIFY(dbf);
    QCOMPARE(DBFGetFieldCount(dbf), 45);
    QCOMPARE(DBFGetRecordCount(dbf), 2);
    // Reads a field by name, so the checks do not depend on field order. A missing field gives a
    // marker text, which keeps it apart from an empty one. The value is decoded at once because
    // the library may reuse its buffer on the next read, and trimming removes the padding of
    // fixed-width fields.
    auto field = [&](int record, const char *name) {
        const int index = DBFGetFieldIndex(dbf, name);
        return index < 0 ? QString("<нет поля>")
                         : Windows1251::decode(DBFReadStringAttribute(dbf, record, index)).trimmed();
    };
    QCOMPARE(field(0, "FIO"), QString("Ёлкина Юлия Эдуардовна"));
    QCOMPARE(field(0, "STEPEN"), QString("М"));
    QCOMPARE(field(0, "DIPL_SER"), QString("ВСГ"));
    QCOMPARE(field(0, "DIPL_NOM"), QString("0123456"));
    QCOMPARE(field(0, "OTLICHIE"), QString("ДА"));
    // A date field of a DBF table holds eight digits, year first, unlike the dotted form in the
    // CSV file.
    QCOMPARE(field(0, "VID_DATE"), QString("20110625"));
    QCOMPARE(field(0, "BIRTHDAY"), QString("19900201"));
    QCOMPARE(field(0, "VKR"), QString("Работа"));
    QCOMPARE(field(1, "DFIO"), QString("Иванову Ивану Ивановичу"));
    QCOMPARE(field(1, "VID_DATE"), QString());
    char type = 0;
    QCOMPARE(DBFGetNativeFieldType(dbf, DBFGetFieldIndex(dbf, "VID_DATE")), 'D');
    QCOMPARE(DBFGetNativeFieldType(dbf, DBFGetFieldIndex(dbf, "FIO")), 'C');
    Q_UNUSED(type);
    DBFClose(dbf);
}

// Every file has the same fields, widths and types, whatever the values; what does not
// fit is listed.
void TestExports::dbfStructureIsFixed()
{
    QList<QByteArray> headers;
    // Run 0 stores values that fit, run 1 an overlong school name and a date in month 13. Each run
    // has a journal of its own with one graduate, so even the record counts in the headers can be
    // compared.
    for (int run = 0; run < 2; ++run) {
        ScratchJournal j;
        addGraduate(j, "Иванов Иван Иванович", "АБ 1", 0, 0);
        if (run == 1) {
            j.q->exec("update students set school = ?, vid_date = '25.13.2011'", {QString(300, u'ш')});
        }
        FixedExportDetails details({});
        const ExportResult r = DbfExport::Export2Dbf(*j.q, listOrder, j.file("реестр.dbf"), details);
        QVERIFY2(r.written(), qPrintable(r.error));
        if (run == 0) {
            QCOMPARE(r.changes, QStringList());
        } else {
            // Just the two bad values are reported, again in field order. The impossible date is
            // written as empty, and the 300 letters are cut to 254, one byte each in Windows-1251.
            QCOMPARE(r.changes.size(), 2);
            QVERIFY2(r.changes.at(0).startsWith("«Иванов Иван Иванович», VID_DATE: «25.13.2011» записано как «»"),
                     qPrintable(r.changes.at(0)));
            QVERIFY2(r.changes.at(1).contains("SCHOOL") && r.changes.at(1).contains("(поле вмещает 254 знаков)"),
                     qPrintable(r.changes.at(1)));
        }
        DBFHandle dbf = DBFOpen(QFile::encodeName(r.fileName).constData(), "rb");
        QVERIFY(dbf);
        for (int f = 0; f < DBFGetFieldCount(dbf); ++f) {
            int width = 0, decimals = 0;
            DBFGetFieldInfo(dbf, f, nullptr, &width, &decimals);
            QCOMPARE(width, DbfExport::fieldWidths().at(f));
            QCOMPARE(DBFGetNativeFieldType(dbf, f), GraduateExportRows::isDateField(f) ? 'D' : 'C');
        }
        if (run == 1)
            QCOMPARE(QByteArray(DBFReadStringAttribute(dbf, 0, DBFGetFieldIndex(dbf, "SCHOOL"))).size(), 254);
        DBFClose(dbf);
        // Past the version byte and the date of the last change: record count, sizes, fields.
        headers << readFile(r.fileName).mid(4, 32 * 46 - 4);
    }
    QCOMPARE(headers.at(0), headers.at(1));
}

void TestExports::isecubLines()
{
    ScratchJournal j;
    addGraduate(j, "Иванов Иван Иванович", "ВСГ 1", 0, 0);
    addGraduate(j, "Петров Пётр", "ВСГ 2", 0, 0, "Петрову\r\nПетру");
    addGraduate(j, "Сидоров Олег", "ВСГ 3", 0, 0);
    // Student 1 is the first graduate added, since the journal is new. The others get no marks, so
    // DiscCount=1 is expected only in the first line.
    j.q->exec("insert into disciplines (name, time_all, ball, student_id) values ('Математика', 108, 5, 1)");
    JournalMarkLists marks;
    const ExportResult r = IsecubExport::ExportToIni(*j.q, listOrder, marks, j.file("экуб.txt"));
    QVERIFY2(r.written(), qPrintable(r.error));
    // The name given is the file written; only a name without extension gets ".csv".
    QCOMPARE(r.fileName, j.file("экуб.txt"));
    QCOMPARE(IsecubExport::ExportToIni(*j.q, listOrder, marks, j.file("экуб")).fileName, j.file("экуб.csv"));
    const QStringList lines = fileLines(r.fileName);
    QCOMPARE(lines.size(), 3); // the line break inside a value became a blank
    for (int i : {0, 1, 2})
        QVERIFY(lines.at(i).endsWith(';'));
    QVERIFY(lines.at(0).startsWith("BirthDayEdit=01.02.1990;VstIspEdit=0;VKRBallEdit=0;"));
    QVERIFY(lines.at(0).contains(";FIOEdit=Иванов Иван Иванович;"));
    // Keys carry the discipline number and then the item number: the hours 108 are item 3 and the
    // mark 5 is item 5, while items 2 and 4, for which nothing was stored, are 0.
    QVERIFY(lines.at(0).contains(";DiscCount=1;Disc_1_1=Математика;Disc_1_2=0;Disc_1_3=108;Disc_1_4=0;Disc_1_5=5;"));
    QVERIFY(lines.at(0).endsWith(";m9=9. освобожден;ii1=1. сдал;ii2=2. сдала;ii3=3. не предусмотрены;"));
    QVERIFY(lines.at(1).contains(";DFIOEdit=Петрову Петру;"));
    // Unlike the CSV export, this list keeps the original CR LF in the quoted value instead of
    // showing "↵".
    QCOMPARE(r.changes, QStringList{"«Петров Пётр», DFIOEdit: «Петрову\r\nПетру» записано как «Петрову Петру»"});
    QVERIFY(lines.at(2).contains("FIOEdit=Сидоров Олег;"));
}

QTEST_GUILESS_MAIN(TestExports)
#include "test_exports.moc"
