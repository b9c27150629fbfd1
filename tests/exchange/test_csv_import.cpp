/*
 * Runs the CSV importer on small Windows-1251 files against a scratch journal and checks the
 * stored rows through SQL. CsvRun holds the journal, the card template and the import options; an
 * import writes the file, builds a new importer and hands it those options, so they have to be set
 * beforehand. The journal lives as long as its CsvRun, which lets a second import meet the rows of
 * the first. Header detection, column naming, value checks and the commit error text are tested by
 * direct calls, without a journal. The failure tests tell apart a file refused before writing, a
 * stop that keeps finished cards, and a failed commit that keeps none.
 */
#include "ExchangeFixtures.h"
#include "ScriptedProgress.h"

#include "cards/DeclensionAdapter.h"
#include "core/ScriptedPrompter.h"
#include "exchange/CsvColumns.h"
#include "exchange/CsvImporter.h"
#include "exchange/CsvPreview.h"
#include "exchange/EditorCard.h"
#include "exchange/WholeCardWriter.h"

#include <sqlite3.h>

#include <QtTest>

using namespace ExchangeFixtures;

namespace {

// The card that graduates are filled from. In Disc_n_m, n is the discipline and m its field: field
// 2 comes back as credits, 3 as total hours and 5 as the mark. Two disciplines per card is why the
// tests expect twice as many discipline rows as graduates.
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
    // Must stay declared before declension, which is constructed from it; members are initialised
    // in the order of declaration.
    ScriptedPrompter prompter;
    DeclensionAdapter declension{prompter};
    TSettings templ = sampleTemplate();
    QStringList columns;
    DuplicateRule duplicateRule;

    ImportResult import(const QString &text, CsvLayout layout, ExchangeProgress *progress = nullptr,
                        CsvImporter::FirstLine firstLine = CsvImporter::FirstLine::Graduate)
    {
        return importBytes(cp1251(text), layout, progress, firstLine);
    }
    // Takes raw bytes, for lines that can't come from encoding a text. Each call overwrites the
    // same file, whose name the error checks look for.
    ImportResult importBytes(const QByteArray &bytes, CsvLayout layout, ExchangeProgress *progress = nullptr,
                             CsvImporter::FirstLine firstLine = CsvImporter::FirstLine::Graduate)
    {
        const QString file = writeFile(j.file("выпуск.csv"), bytes);
        // The callback reads templ when the importer calls it, so a test may change the template
        // after building the run and before importing.
        CsvImporter importer(*j.q, declension, [this] { return EditorCard::fromTemplate(templ); });
        importer.setColumns(columns);
        importer.setDuplicateRule(duplicateRule);
        return importer.ImportCsv(file, layout, progress, firstLine);
    }
    // The argument is any SQL select expression, not just column names. Ordering by id lets the
    // expected lists follow the order of the file.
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
    void headerNamesTheColumns_data();
    void headerNamesTheColumns();
    void colleaguesExportReadByItsHeader();
    void valuesThatDoNotFit_data();
    void valuesThatDoNotFit();
    void sameGraduatesAgain();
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
    // Columns are joined into one string to check a whole card at once. In SQL a null in any of
    // them makes the whole result null, so a column left unset fails the comparison too.
    QCOMPARE(run.students("FIO || '|' || sex || '|' || dat_FIO || '|' || specialnost || '|' || kvalify"),
             QStringList{"Иванов Иван Иванович|М|Иванову Ивану Ивановичу|Экономика|Экономист"});
    // The template gives the second discipline just a name and a mark, so its hours and credits
    // are stored as 0 and 0.0.
    QCOMPARE(run.j.column("select name || ':' || ball || ':' || time_all || ':' || zach_edinitsy_f from disciplines"
                          " order by id"),
             (QStringList{"Математика:5:108:3.0", "История:4:0:0.0"}));
    // An ordinary name has to be declined without a message to the user.
    QCOMPARE(run.prompter.messages(), QStringList());
}

void TestCsvImport::separateFieldsGuessSex()
{
    CsvRun run;
    // Stray spaces around the name parts are dropped before joining them. The sex field is empty,
    // so Ж has to come from the name, and the dative has to follow it.
    QVERIFY(run.import("Петрова ;Анна; Сергеевна;;", CsvLayout::SeparateFields).ok());
    QCOMPARE(run.students("FIO || '|' || sex || '|' || dat_FIO"),
             QStringList{"Петрова Анна Сергеевна|Ж|Петровой Анне Сергеевне"});
}

// A title line is a graduate, a DFIO field is replaced by the computed dative, quotes are
// part of the values; blank lines are left out and listed.
void TestCsvImport::linesAreGraduatesAsTheyStand()
{
    CsvRun run;
    // Line ends are mixed on purpose of the case: both \r\n and a bare \n must split lines.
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
    // The quotes don't protect the semicolon: the name ends before it, and the rest is stored as
    // the sex with its leading space.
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
    // The layout travels as an int, which test data tables accept without registering a type, and
    // is cast back in the test.
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("header");
    const int one = int(CsvLayout::OneField), separate = int(CsvLayout::SeparateFields);
    QTest::newRow("Russian column names") << "ФИО;Пол;Дательный падеж\nИванов Иван Иванович;М;" << one << true;
    QTest::newRow("field codes, any case") << "fio;sex;dfio\nИванов Иван Иванович;М;" << one << true;
    QTest::newRow("separate names with ё and dots") << "Фамилия;Имя;Отчество;ПОЛ.\nИванов;Иван;Иванович;М" << separate
                                                    << true;
    // None of these titles is a plain column name; what marks the line is a sex column without a
    // sex letter while the line below has one.
    QTest::newRow("own words, sex column is no letter") << "Выпускники группы;Пол студента\nИванов Иван;М" << one
                                                        << true;
    QTest::newRow("graduates only") << "Иванов Иван Иванович;М;\nПетрова Анна;Ж;" << one << false;
    // The first word is also a column title, but the line carries a sex letter like the one below,
    // so it stays a graduate.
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

void TestCsvImport::headerNamesTheColumns_data()
{
    QTest::addColumn<QString>("header");
    // One code per field of the header, in order, with an empty string for a field that is not
    // imported.
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("colleague's export") << "№;Фамилия;Имя;Отчество;Дата рождения;Пол;СНИЛС"
                                        << QStringList{"", "F", "I", "O", "BIRTH", "SEX", "SNILS"};
    QTest::newRow("case and spaces") << " фио ;ПОЛ; дата  РОЖДЕНИЯ;Гражданство (код ОКСМ)"
                                     << QStringList{"FIO", "SEX", "BIRTH", "OKSM"};
    QTest::newRow("the layout's own fields") << "F;I;O;SEX;DFIO" << QStringList{"F", "I", "O", "SEX", "DFIO"};
    // Both later titles mean the full name. The first one takes the code and the repeated one
    // stays empty, so two fields never compete for the same value.
    QTest::newRow("unknown and repeated") << "Группа;Ф.И.О.;Фамилия, имя, отчество"
                                          << QStringList{"", "FIO", ""};
    QTest::newRow("a graduate") << "Абрамов Кирилл Андреевич;М" << QStringList{"", ""};
}

void TestCsvImport::headerNamesTheColumns()
{
    QFETCH(QString, header);
    QFETCH(QStringList, codes);
    QCOMPARE(CsvColumns::fromHeader(header), codes);
    // One recognised title is enough for the header to count as naming columns; a list of empty
    // codes is not.
    QCOMPARE(CsvColumns::namesColumns(codes), codes.join("") != "");
}

// The file of issue's kind: numbered, name in three fields, a birth date, then sex and
// the insurance number. Read by the header's names, not by position.
void TestCsvImport::colleaguesExportReadByItsHeader()
{
    CsvRun run;
    const QString text = "№;Фамилия;Имя;Отчество;Дата рождения;Пол;СНИЛС\r\n"
                         "1;Абрамов;Кирилл;Андреевич;12.04.2006;М;123-456-789 01\r\n"
                         "2;Белова;Дарья;Сергеевна;1.9.2005;Ж;\r\n";
    run.columns = CsvColumns::fromHeader(text.section("\r\n", 0, 0));
    // The layout says the name is in one field while the file has it in three, so a correct result
    // proves that the named columns take precedence over the layout.
    const ImportResult r = run.import(text, CsvLayout::OneField, nullptr, CsvImporter::FirstLine::Header);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(r.written, 2);
    // Dates are stored as year-month-day, and single digits are accepted: 1.9.2005 becomes
    // 2005-09-01.
    QCOMPARE(run.students("FIO || '|' || birth_date || '|' || sex || '|' || dat_FIO"),
             (QStringList{"Абрамов Кирилл Андреевич|2006-04-12|М|Абрамову Кириллу Андреевичу",
                          "Белова Дарья Сергеевна|2005-09-01|Ж|Беловой Дарье Сергеевне"}));
    QCOMPARE(run.j.scalar("select snils from frdo"), QString("123-456-789 01"));
    // Ignored columns are reported with their position, counted from 1, and their title.
    QCOMPARE(CsvColumns::ignoredColumns(text.section("\r\n", 0, 0), run.columns), QStringList{"1 «№»"});

    // A birth date that is no date is refused with its line and field.
    CsvRun bad;
    // The codes come from the seven-column header above; this file has its first five columns, so
    // field 5 is still the birth date. 31 February has the right form but is no day of the
    // calendar.
    bad.columns = run.columns;
    const ImportResult refused = bad.import("№;Фамилия;Имя;Отчество;Дата рождения\r\n1;Абрамов;Кирилл;;31.02.2006\r\n",
                                            CsvLayout::OneField, nullptr, CsvImporter::FirstLine::Header);
    QVERIFY2(refused.error.contains("строка 2, поле 5"), qPrintable(refused.error));
    QCOMPARE(bad.j.count("students"), 0);
}

void TestCsvImport::valuesThatDoNotFit_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fits");
    // Letter case and surrounding spaces don't matter for the sex.
    QTest::newRow("sex letter") << "SEX" << " ж " << true;
    QTest::newRow("sex as a number") << "SEX" << "123-456-789 01" << false;
    QTest::newRow("insurance number") << "SNILS" << "123-456-789 01" << true;
    // Together with the sex row above, this covers two neighbouring columns being swapped.
    QTest::newRow("sex under the insurance number") << "SNILS" << "М" << false;
    QTest::newRow("birth date") << "BIRTH" << "12.04.2006" << true;
    QTest::newRow("no date") << "BIRTH" << "Абрамов" << false;
    QTest::newRow("number under the surname") << "F" << "1" << false;
    QTest::newRow("surname") << "F" << "Абрамов" << true;
    QTest::newRow("blank fits anything") << "SNILS" << " " << true;
    QTest::newRow("not imported") << "" << "что угодно" << true;
}

void TestCsvImport::valuesThatDoNotFit()
{
    QFETCH(QString, code);
    QFETCH(QString, value);
    QFETCH(bool, fits);
    // misfit returns the complaint as text, and an empty text means the value fits.
    QCOMPARE(CsvColumns::misfit(code, value).isEmpty(), fits);
}

// The same people imported twice: found by name and birth date; the rule decides.
void TestCsvImport::sameGraduatesAgain()
{
    CsvRun run;
    const QString text = "Фамилия;Имя;Отчество;Дата рождения\r\nАбрамов;Кирилл;Андреевич;12.04.2006\r\n"
                         "Белова;Дарья;Сергеевна;01.09.2005\r\n";
    run.columns = CsvColumns::fromHeader(text.section("\r\n", 0, 0));
    // The first import runs with no duplicate rule set, into an empty journal.
    QCOMPARE(run.import(text, CsvLayout::OneField, nullptr, CsvImporter::FirstLine::Header).written, 2);

    QList<ImportDuplicate> asked;
    DuplicateChoice choice = DuplicateChoice::Skip;
    // The rule keeps the list it was given and returns the current choice. Both are captured by
    // reference, so later steps change the answer by assigning choice, without setting the rule
    // again.
    run.duplicateRule = [&](const QList<ImportDuplicate> &d) {
        asked = d;
        return choice;
    };
    // Another birth date is another person; ё and letter case are the same name.
    const QString again = "Фамилия;Имя;Отчество;Дата рождения\r\nабрамов;Кирилл;Андреевич;12.04.2006\r\n"
                          "Белова;Дарья;Сергеевна;02.09.2005\r\nВоробьёва;Ольга;;\r\n";
    ImportResult r = run.import(again, CsvLayout::OneField, nullptr, CsvImporter::FirstLine::Header);
    // One of the three lines is in question: Абрамов differs in letter case alone. Белова has a
    // birth date one day later and Воробьёва is new, so both are written without asking.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().place, 2);
    QCOMPARE(asked.first().birthDate, QDate(2006, 4, 12));
    QCOMPARE(r.written, 2);
    QVERIFY2(r.skippedText().contains("строка 2: уже есть в журнале: абрамов Кирилл Андреевич"),
             qPrintable(r.skippedText()));
    // Two from the first import and two from this one; the skipped line adds nothing.
    QCOMPARE(run.j.count("students"), 4);

    // A file without birth dates, read by position, matches on the name.
    run.columns.clear();
    // The line below spells the name with е where the journal has ё, and must still match.
    choice = DuplicateChoice::Cancel;
    r = run.import("Воробьева Ольга\r\n", CsvLayout::OneField);
    QCOMPARE(asked.size(), 1);
    QVERIFY(r.cancelled);
    QCOMPARE(r.written, 0);
    QCOMPARE(run.j.count("students"), 4);

    choice = DuplicateChoice::Import;
    // The same line with the choice Import is written as a second graduate of that name, which
    // brings the count to 5.
    r = run.import("Воробьева Ольга\r\n", CsvLayout::OneField);
    QCOMPARE(r.written, 1);
    QCOMPARE(run.j.count("students"), 5);
}

void TestCsvImport::hostileLinesWriteNothing_data()
{
    // Raw bytes, because these lines are not Windows-1251 text and must reach the importer
    // unencoded.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("message");
    const int one = int(CsvLayout::OneField), separate = int(CsvLayout::SeparateFields);
    // Byte 0x88 is a capital И in CP866 and the euro sign in Windows-1251, which gives the wrong
    // encoding away.
    QTest::newRow("CP866") << QByteArray("\x88\xA2\xA0\xAD\xAE\xA2 \x88\xA2\xA0\xAD;\x8C") << one << "знак «€»";
    // KOI8-R capitals lie where Windows-1251 has small letters, and the reverse: E9 D7 reads as a
    // small letter followed by a capital, an order that names don't have.
    QTest::newRow("KOI8-R") << QByteArray("\xE9\xD7\xC1\xCE\xCF\xD7 \xE9\xD7\xC1\xCE;\xED") << one
                            << "строчная буква перед прописными";
    QTest::newRow("binary without zero bytes") << QByteArray("\x01\x02\x7F\x1B;\x03") << one << "управляющий символ";
    QTest::newRow("no letters") << QByteArray("12345;М") << one << "ни русских, ни латинских букв";
    // The sex is present, but the three name fields are empty, so the message names the fields
    // together and not one of them.
    QTest::newRow("no name in three fields") << QByteArray(";;;М") << separate << "поля 1–3: нет фамилии";
}

// The whole file is checked first: a bad line anywhere writes nothing and is named.
void TestCsvImport::hostileLinesWriteNothing()
{
    QFETCH(QByteArray, line);
    QFETCH(int, layout);
    QFETCH(QString, message);
    CsvRun run;
    // A good line stands before the bad one, so an importer that wrote while reading would leave
    // one graduate behind.
    const ImportResult r = run.importBytes(cp1251("Иванов;Иван;Иванович;М\r\n") + line + "\r\n", CsvLayout(layout));
    QCOMPARE(r.written, 0);
    QVERIFY2(r.error.contains(QString("выпуск.csv», строка 2, ")) && r.error.contains(message), qPrintable(r.error));
    QCOMPARE(run.j.count("students"), 0);
}

void TestCsvImport::templateDateThatIsNoDate()
{
    // A template holds no date it cannot hold: its junk date is passed over, never written.
    CsvRun run;
    // The date has the usual form but names no real day. Unlike a bad date in the file, it doesn't
    // stop the import.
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
    // Both sources aim at the same column; a filled template value replaces the one from the file.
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
    // Must live until the import is over, since the folder is deleted when this object goes.
    QTemporaryDir install;
    // The substitute folder takes the real sql.ini and gets its own csv.ini, in which the file's
    // field O is mapped to the column under test.
    QFile::copy(GRADIX_BIN_DIR "/sql.ini", install.filePath("sql.ini"));
    writeFile(install.filePath("csv.ini"), cp1251("[main]\r\nFIO=TFIO\r\nSEX=Tsex\r\nDFIO=Tdat_FIO\r\nO=Tspecialize\r\n"));
    InstallFolder::setPath(install.path());
    run.templ.SetValue("SpecializyEdit", templateValue);
    const ImportResult r = run.import("Иванов;Иван;Аудит;М", CsvLayout::SeparateFields);
    // The install folder is set for the whole process. It is put back before the checks, because a
    // failed check returns from the test at once and would leave later tests with a deleted
    // folder.
    InstallFolder::setPath(GRADIX_BIN_DIR);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(run.students("specialize"), QStringList{stored});
}

void TestCsvImport::badFileWritesNothing()
{
    CsvRun run;
    // The zero byte is joined on separately, as a string literal converted to text would end at
    // it.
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
    // The condition counts students, so it holds once the third one's row is in: the failure comes
    // at that card's first discipline, halfway through the card.
    run.j.q->exec("create trigger fail_third before insert on disciplines "
                  "when (select count(*) from students) > 2 begin select raise(abort, 'сбой записи'); end");
    const ImportResult r = run.import("Первый;М\r\nВторой;М\r\nТретий;М\r\nЧетвёртый;М\r\n", CsvLayout::OneField);
    QCOMPARE(r.written, 2);
    const bool named = r.error.contains(QString("строка 3")) && r.error.contains(QString("сбой записи"));
    QVERIFY2(named, qPrintable(r.error));
    QVERIFY(r.message().contains("Импортировано выпускников до ошибки: 2."));
    // The third graduate's row had already been inserted, so its absence shows that the unfinished
    // card was undone, while the two before it stay. The fourth line is not tried after the error.
    QCOMPARE(run.students("FIO"), (QStringList{"Первый", "Второй"}));
    // Two cards with two disciplines each, and none left from the broken card.
    QCOMPARE(run.j.count("disciplines"), 4);
}

void TestCsvImport::cancelledImportCountsWholeCards()
{
    CsvRun run;
    ScriptedProgress progress;
    // advance(2) returns false, so the import has to stop after the second of three cards.
    progress.stopAt = 2;
    const ImportResult r = run.import("А;М\r\nБ;М\r\nВ;М\r\n", CsvLayout::OneField, &progress);
    QVERIFY(r.cancelled);
    QCOMPARE(r.written, 2);
    QCOMPARE(progress.total, 3);
    // Progress must be closed on a cancelled import as well, or its display would stay open.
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
    // SQLite ignores this setting inside a transaction, so it must be made before the import
    // starts; without it the constraint below would not be checked.
    run.j.q->exec("PRAGMA foreign_keys=ON");
    run.j.q->exec("create table commit_parent (id integer primary key)");
    // Being initially deferred, the reference is checked at the commit and not at the insert.
    run.j.q->exec("create table commit_child (parent integer references commit_parent(id) deferrable initially deferred)");
    // The parent table stays empty, so every student inserted adds a child row with no parent. The
    // inserts succeed and the commit can't.
    run.j.q->exec("create trigger fail_at_commit after insert on students begin "
                  "insert into commit_child values (new.id); end");
    const ImportResult r = run.import("Первый;М\r\nВторой;М\r\n", CsvLayout::OneField);
    QVERIFY(!r.ok());
    // Both cards had been written by then, so the count must go back to 0 and not report what the
    // rollback removed.
    QCOMPARE(r.written, 0);
    QVERIFY2(r.message().contains("журнал остался прежним") && r.message().contains("Выпускники не импортированы."),
             qPrintable(r.message()));
    QCOMPARE(run.j.count("students"), 0);
    QCOMPARE(run.j.count("disciplines"), 0);
    // The connection is usable again: no transaction was left open.
    run.j.q->exec("drop trigger fail_at_commit");
    // A transaction still open would make this import fail when it begins its own. The foreign key
    // setting is still on, but with the trigger gone nothing breaks the constraint.
    QVERIFY(run.import("Третий;М\r\n", CsvLayout::OneField).ok());
    QCOMPARE(run.students("FIO"), QStringList{"Третий"});
}

void TestCsvImport::noRoomForTheCommitIsNamed()
{
    // The folder in the message is the one passed in, so the user learns which place to free.
    const QString text = WholeCardWriter::commitFailure(SQLITE_FULL, "database or disk is full", "/tmp/work");
    QVERIFY2(text.contains("Не хватило места во временной папке «/tmp/work»"), qPrintable(text));
    // Another commit error must not be blamed on lack of space, since that would send the user to
    // the wrong remedy.
    QVERIFY(!WholeCardWriter::commitFailure(SQLITE_IOERR, "disk I/O error", "/tmp").contains("места"));
}

QTEST_GUILESS_MAIN(TestCsvImport)
#include "test_csv_import.moc"
