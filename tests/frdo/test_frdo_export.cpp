#include "ScratchJournal.h"
#include "cards/CardStore.h"
#include "cli/CliRun.h"
#include "core/Windows1251.h"
#include "exchange/XlsxSheetReader.h"
#include "frdo/FrdoCheck.h"
#include "frdo/FrdoExport.h"
#include "frdo/FrdoWorkbookWriter.h"
#include "frdo/XlsxSheetName.h"
#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/JournalSchema.h"

#include <QtTest>

using C = FrdoColumn;
using Rule = PrintFinding::Rule;

namespace {

// A journal of three graduates: an original with everything the register needs, one
// with honours, and a duplicate issued after a loss.
struct FrdoJournal : ScratchJournal {
    FrdoJournal()
    {
        UpgradeJournalSchema(*db);
        q->exec("delete from properties");
        q->exec("insert into properties (template_name, listtype, end_year, first_number, pract_units) "
                "values ('', 2, 2024, 1, 0)");
        add("Иванов Иван Иванович", "М", "2003-05-17", "116124 0000101", "101", 0, 0, "2024-06-28");
        add("Ахмедов Рашид Алирза оглы", "М", "2004-01-09", "116124 № 0000102", "102", 1, 0, "2024-06-28");
        add("Семёнова Алёна Петровна", "Ж", "2003-11-30", "1161240000103", "103", 0, 1, "2024-07-01");
        FrdoStore::save(*q, "1", card({{FrdoStore::snilsKey, "112-233-445 95"}, {FrdoStore::financeKey, "по договору"}}));
        FrdoStore::save(*q, "2", card({{FrdoStore::snilsKey, "08765430300"}, {FrdoStore::oksmKey, "031"}}));
        FrdoStore::save(*q, "3", card({{FrdoStore::duplicateReasonKey, "утрата"},
                                      {FrdoStore::origSeriesKey, "116124"}, {FrdoStore::origNumberKey, "0000042"},
                                      {FrdoStore::origRegNumKey, "42"}, {FrdoStore::origDateKey, "30.06.2023"},
                                      {FrdoStore::origSurnameKey, "Петрова"}, {FrdoStore::origFirstNameKey, "Алёна"},
                                      {FrdoStore::origPatronymicKey, "Петровна"}}));
        FrdoStore::save(*q, "1", card({{FrdoStore::defStudyFormKey, "очно-заочная"},
                                      {FrdoStore::defFinanceKey, "федеральный бюджет"}}));
    }
    static TSettings card(const QList<std::pair<const char *, const char *>> &values)
    {
        TSettings c;
        for (const auto &[k, v] : values)
            c.SetValue(QString::fromLatin1(k), QString::fromUtf8(v));
        return c;
    }
    void add(const QString &fio, const QString &sex, const QString &birth, const QString &sn, const QString &regnum,
             int honours, int duplicate, const QString &issued)
    {
        q->exec("insert into students (FIO, dat_FIO, birth_date, sex, diplom_sn, diplom_regnum, diplom_otl, "
                "diplom_dublikat, vid_date, diplom_work, gak, dok_pred, dok_pred_num, school, uz_postupil, "
                "uz_zakonchil, kvalify, specialnost, specialize, prikaz_num, spec_kod, postupil_god, zakonchil_god, "
                "srok_obuch) values (?, '', ?, ?, ?, ?, ?, ?, ?, '', '', '', '', '', '', '', 'Бухгалтер', "
                "'Экономика и бухгалтерский учёт', '', '', '38.02.01', 2021, 2024, '2 года 10 месяцев')",
                {fio, birth, sex, sn, regnum, honours, duplicate, issued});
    }
    QList<FrdoExport::Choice> all() { return FrdoExport::choices(*q, "select * from students order by id", {}); }
};

// The cells of the first sheet as rows of text, `columns` wide.
QList<QStringList> sheetRows(const QString &file, int rows, int columns)
{
    const SheetCells cells = XlsxSheetReader::read(file);
    QList<QStringList> result;
    for (int r = 1; r <= rows; ++r) {
        QStringList row;
        for (int c = 1; c <= columns; ++c)
            row << cells.text(r, c);
        result << row;
    }
    return result;
}

FrdoTemplate everyColumn()
{
    FrdoTemplate t;
    QStringList header;
    for (const FrdoColumnInfo &c : FrdoColumns::all()) {
        t.columns << FrdoTemplate::Column{c.header, c.id};
        header << c.header;
    }
    t.headerRows << header;
    return t;
}

} // namespace

class TestFrdoExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headersRecognised_data();
    void headersRecognised();
    void officeTemplateInUnusualOrder();
    void builtInTemplate();
    void pieces_data();
    void pieces();
    void checks_data();
    void checks();
    void cardKeepsRegisterData();
    void importsMapRegisterFields();
    void commandLine();
    void notATemplate();
};

void TestFrdoExport::headersRecognised_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("column"); // -1: not known
    QTest::newRow("as written") << "СНИЛС" << int(C::Snils);
    QTest::newRow("case and blanks") << "  дата   ВЫДАЧИ " << int(C::IssueDate);
    QTest::newRow("line break") << "Фамилия\nполучателя" << int(C::Surname);
    QTest::newRow("ё for е") << "Наименование квалификации" << int(C::Qualification);
    QTest::newRow("е for ё") << "Гражданство получателя (код страны по ОКСМ)" << int(C::Citizenship);
    QTest::newRow("original's date") << "Дата выдачи\r\n(оригинала)" << int(C::OrigIssueDate);
    QTest::newRow("unknown") << "Примечание" << -1;
}

void TestFrdoExport::headersRecognised()
{
    QFETCH(QString, header);
    QFETCH(int, column);
    const auto id = FrdoColumns::recognise(header);
    QCOMPARE(id ? int(*id) : -1, column);
    QVERIFY(FrdoColumns::recognise("Серия (оригинАла)") == C::OrigSeries);
    QVERIFY(FrdoColumns::recognise("Отчество получателя (оригинала)") == C::OrigPatronymic);
}

void TestFrdoExport::officeTemplateInUnusualOrder()
{
    FrdoJournal j;
    // The office's template: a title row, then headers in an order of its own, with line
    // breaks and letter cases of its own, and a column the program does not know.
    FrdoTemplate office;
    office.sheetName = "Дипломы СПО";
    office.headerRows = {{"Сведения о выданных документах", "", "", "", "", "", "", "", "", "", "", ""},
                         {"СНИЛС", "номер\nдокумента", "Примечание", "ФАМИЛИЯ получателя", "Серия документа",
                          "Дата рождения получателя", "Пол получателя", "Статус документа", "Имя получателя",
                          "Отчество\nполучателя", "Дата выдачи", "Вид документа"}};
    for (const QString &h : office.headerRows.last())
        office.columns << FrdoTemplate::Column{h, std::nullopt};
    const QString templ = j.file("шаблон.xlsx");
    QCOMPARE(FrdoWorkbookWriter::write(templ, office, {}), QString());

    FrdoExport e(*j.q);
    QVERIFY2(e.prepare(templ, j.all(), QDate(2024, 9, 1)), qPrintable(e.error()));
    QCOMPARE(e.templ().headerRows.size(), 2);
    QCOMPARE(e.templ().unknownHeaders(), QStringList{"Примечание"});
    QVERIFY(e.doneMessage("out.xlsx").contains("Примечание"));
    const QString out = j.file("выгрузка.xlsx");
    QVERIFY2(e.write(out), qPrintable(e.error()));

    QCOMPARE(XlsxSheetName::read(out), QString("Дипломы СПО"));
    const QList<QStringList> rows = sheetRows(out, 6, 13);
    QCOMPARE(rows.at(0).at(0), QString("Сведения о выданных документах"));
    QCOMPARE(rows.at(1).mid(0, 12), office.headerRows.last());
    QCOMPARE(rows.at(2), (QStringList{"112-233-445 95", "0000101", "", "Иванов", "116124", "17.05.2003", "Муж",
                                      "Оригинал", "Иван", "Иванович", "28.06.2024",
                                      "Диплом о среднем профессиональном образовании", ""}));
    QCOMPARE(rows.at(3), (QStringList{"087-654-303 00", "0000102", "", "Ахмедов", "116124", "09.01.2004", "Муж",
                                      "Оригинал", "Рашид", "Алирза оглы", "28.06.2024",
                                      "Диплом о среднем профессиональном образовании с отличием", ""}));
    QCOMPARE(rows.at(4).mid(0, 9), (QStringList{"", "0000103", "", "Семёнова", "116124", "30.11.2003", "Жен",
                                                "Дубликат", "Алёна"}));
    QCOMPARE(rows.at(5), QStringList(13, QString()));
}

void TestFrdoExport::builtInTemplate()
{
    FrdoJournal j;
    FrdoExport e(*j.q);
    QVERIFY2(e.prepare({}, j.all(), QDate(2024, 9, 1)), qPrintable(e.error()));
    QVERIFY(e.templ().unknownHeaders().isEmpty());
    QCOMPARE(e.templ().headerRows.size(), 1);
    QCOMPARE(e.templ().columns.size(), FrdoColumns::all().size());
    const QString out = j.file("встроенный.xlsx");
    QVERIFY2(e.write(out), qPrintable(e.error()));

    const int width = int(FrdoColumns::all().size());
    const QList<QStringList> rows = sheetRows(out, 4, width);
    QHash<QString, int> at;
    for (int c = 0; c < width; ++c)
        at.insert(rows.at(0).at(c), c);
    auto cell = [&](int row, const char *header) { return rows.at(row).at(at.value(QString::fromUtf8(header), 0)); };
    QCOMPARE(cell(1, "Название документа"), QString("Диплом о среднем профессиональном образовании"));
    QCOMPARE(cell(1, "Уровень образования"), QString("Среднее профессиональное образование"));
    QCOMPARE(cell(1, "Регистрационный номер"), QString("101"));
    QCOMPARE(cell(1, "Код специальности, направления подготовки"), QString("38.02.01"));
    QCOMPARE(cell(1, "Год поступления"), QString("2021"));
    QCOMPARE(cell(1, "Срок обучения, лет"), QString("2 года 10 месяцев"));
    QCOMPARE(cell(1, "Форма обучения"), QString("очно-заочная"));          // the journal's default
    QCOMPARE(cell(1, "Источник финансирования обучения"), QString("по договору")); // the graduate's own
    QCOMPARE(cell(2, "Источник финансирования обучения"), QString("федеральный бюджет"));
    QCOMPARE(cell(1, "Гражданство получателя (код страны по ОКСМ)"), QString("643"));
    QCOMPARE(cell(2, "Гражданство получателя (код страны по ОКСМ)"), QString("031"));
    QCOMPARE(cell(1, "Подтверждение утраты"), QString("Нет"));
    QCOMPARE(cell(1, "Серия (оригинала)"), QString());
    QCOMPARE(cell(3, "Статус документа"), QString("Дубликат"));
    QCOMPARE(cell(3, "Подтверждение утраты"), QString("Да"));
    QCOMPARE(cell(3, "Подтверждение обмена"), QString("Нет"));
    QCOMPARE(cell(3, "Серия документа"), QString("116124"));
    QCOMPARE(cell(3, "Номер документа"), QString("0000103"));
    QCOMPARE(cell(3, "Номер (оригинала)"), QString("0000042"));
    QCOMPARE(cell(3, "Дата выдачи (оригинала)"), QString("30.06.2023"));
    QCOMPARE(cell(3, "Фамилия получателя (оригинала)"), QString("Петрова"));
    QCOMPARE(cell(3, "Наименование документа об образовании (оригинала)"),
             QString("Диплом о среднем профессиональном образовании"));
    // Only the duplicate's missing СНИЛС is worth a word.
    QCOMPARE(e.findings().size(), 1);
    QCOMPARE(e.findings().first().row, 2);
    QCOMPARE(e.findings().first().severity, PrintFinding::Severity::Warning);
}

void TestFrdoExport::pieces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("name") << "name" << " Иванов  Иван Иванович " << QStringList{"Иванов", "Иван", "Иванович"};
    QTest::newRow("оглы") << "name" << "Ахмедов Рашид Алирза оглы" << QStringList{"Ахмедов", "Рашид", "Алирза оглы"};
    QTest::newRow("кызы") << "name" << "Алиева Айгюль Ахмед кызы" << QStringList{"Алиева", "Айгюль", "Ахмед кызы"};
    QTest::newRow("no patronymic") << "name" << "Smith John" << QStringList{"Smith", "John", ""};
    QTest::newRow("series number") << "sn" << "116124 0000101" << QStringList{"116124", "0000101"};
    QTest::newRow("with №") << "sn" << "116124 №0000101" << QStringList{"116124", "0000101"};
    QTest::newRow("joined") << "sn" << "1161240000101" << QStringList{"116124", "0000101"};
    QTest::newRow("old letters") << "sn" << "СБ 1234567" << QStringList{"СБ", "1234567"};
    QTest::newRow("number only") << "sn" << "ВСГ" << QStringList{"", "ВСГ"};
    QTest::newRow("iso date") << "date" << "2024-06-28" << QStringList{"28.06.2024"};
    QTest::newRow("empty date") << "date" << "1900-01-01" << QStringList{""};
    QTest::newRow("not a date") << "date" << "31.02.2024" << QStringList{"31.02.2024"};
    QTest::newRow("snils digits") << "snils" << "11223344595" << QStringList{"112-233-445 95"};
    QTest::newRow("snils typed") << "snils" << "112 233 445-95" << QStringList{"112-233-445 95"};
    QTest::newRow("snils short") << "snils" << "1122" << QStringList{"1122"};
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
    } else {
        got = {FrdoGraduate::formattedSnils(text)};
    }
    QCOMPARE(got, expected);
}

void TestFrdoExport::checks_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<int>("rule");      // -1: nothing found
    QTest::addColumn<bool>("error");
    const int none = -1;
    QTest::newRow("good СНИЛС") << int(C::Snils) << "112-233-445 95" << false << none << false;
    QTest::newRow("good СНИЛС, sum over 101") << int(C::Snils) << "087-654-303 00" << false << none << false;
    QTest::newRow("СНИЛС checksum") << int(C::Snils) << "112-233-445 96" << false << int(Rule::Snils) << true;
    QTest::newRow("СНИЛС too short") << int(C::Snils) << "112-233-445" << false << int(Rule::Snils) << true;
    QTest::newRow("СНИЛС letters") << int(C::Snils) << "112-233-44A 95" << false << int(Rule::Snils) << true;
    QTest::newRow("СНИЛС missing") << int(C::Snils) << "" << false << int(Rule::EmptyField) << false;
    QTest::newRow("no series") << int(C::Series) << "" << false << int(Rule::EmptyField) << true;
    QTest::newRow("series with letters") << int(C::Series) << "СБ" << false << int(Rule::NumberForm) << true;
    QTest::newRow("number too long") << int(C::Number) << "00001010" << false << int(Rule::NumberForm) << true;
    QTest::newRow("country by letters") << int(C::Citizenship) << "RUS" << false << int(Rule::NumberForm) << true;
    QTest::newRow("no such day") << int(C::IssueDate) << "31.02.2024" << false << int(Rule::BadDate) << true;
    QTest::newRow("issued tomorrow") << int(C::IssueDate) << "02.09.2024" << false << int(Rule::FutureDate) << true;
    QTest::newRow("issued today") << int(C::IssueDate) << "01.09.2024" << false << none << false;
    QTest::newRow("born in the future") << int(C::BirthDate) << "01.01.2030" << false << int(Rule::FutureDate) << true;
    QTest::newRow("issued at 13") << int(C::BirthDate) << "02.07.2010" << false << int(Rule::Age) << true;
    QTest::newRow("issued on 14th birthday") << int(C::BirthDate) << "28.06.2010" << false << none << false;
    QTest::newRow("duplicate without original") << int(C::OrigNumber) << "" << true << int(Rule::DuplicateOriginal)
                                                << true;
    QTest::newRow("duplicate with original") << int(C::OrigNumber) << "0000042" << true << none << false;
    QTest::newRow("original without duplicate") << int(C::OrigNumber) << "" << false << none << false;
}

void TestFrdoExport::checks()
{
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(bool, duplicate);
    QFETCH(int, rule);
    QFETCH(bool, error);

    FrdoGraduate g;
    g.row = 4;
    g.fullName = "Иванов Иван Иванович";
    g.duplicate = duplicate;
    const QList<std::pair<C, QString>> good = {
        {C::DocName, "Диплом"}, {C::DocKind, "Диплом"}, {C::Level, "СПО"}, {C::Series, "116124"},
        {C::Number, "0000101"}, {C::IssueDate, "28.06.2024"}, {C::RegNumber, "101"}, {C::SpecCode, "38.02.01"},
        {C::SpecName, "Экономика"}, {C::Qualification, "Бухгалтер"}, {C::AdmissionYear, "2021"},
        {C::GraduationYear, "2024"}, {C::Surname, "Иванов"}, {C::FirstName, "Иван"}, {C::BirthDate, "17.05.2003"},
        {C::Sex, "Муж"}, {C::StudyForm, "очная"}, {C::Finance, "по договору"}, {C::Citizenship, "643"},
        {C::Snils, "112-233-445 95"}, {C::OrigSeries, "116124"}, {C::OrigNumber, "0000042"},
        {C::OrigRegNumber, "42"}, {C::OrigIssueDate, "30.06.2023"}};
    for (const auto &[c, v] : good)
        g.values.insert(c, v);
    g.values.insert(C(column), value);

    const PrintFindings found = FrdoCheck::check(g, everyColumn(), QDate(2024, 9, 1));
    if (rule == -1) {
        QVERIFY2(found.isEmpty(), qPrintable(found.value(0).line()));
        return;
    }
    // A birth date in the future also puts the issue before the fourteenth birthday.
    QCOMPARE(found.size(), rule == int(Rule::FutureDate) && column == int(C::BirthDate) ? 2 : 1);
    QCOMPARE(int(found.first().rule), rule);
    QCOMPARE(found.first().isError(), error);
    QCOMPARE(found.first().row, 4);
    QVERIFY(!found.first().fieldKey.isEmpty());
}

void TestFrdoExport::cardKeepsRegisterData()
{
    FrdoJournal j;
    CardStore store(*j.q);
    TSettings card = store.LoadCard("2");
    FrdoStore::appendTo(*j.q, "2", card);
    QCOMPARE(card.GetValue(FrdoStore::snilsKey), QString("08765430300"));
    QCOMPARE(card.GetValue(FrdoStore::defStudyFormKey), QString("очно-заочная"));
    card.SetValue(FrdoStore::snilsKey, "112-233-445 95");
    card.SetValue(FrdoStore::defLevelKey, "Среднее профессиональное");
    store.SaveCard("2", card);
    QCOMPARE(j.scalar("select snils from frdo where student_id=2"), QString("112-233-445 95"));
    QCOMPARE(j.scalar("select value from frdo_defaults where name='level'"), QString("Среднее профессиональное"));

    // The journal upgrade keeps what the table holds and adds what an older one lacks.
    j.q->exec("create table frdo_old as select student_id, snils from frdo");
    j.q->exec("drop table frdo");
    j.q->exec("alter table frdo_old rename to frdo");
    UpgradeJournalSchema(*j.db);
    UpgradeJournalSchema(*j.db);
    QCOMPARE(j.scalar("select snils || '|' || orig_number from frdo where student_id=2"), QString("112-233-445 95|"));

    store.DeleteCard("2");
    QCOMPARE(j.scalar("select count(*) from frdo where student_id=2"), QString("0"));
}

void TestFrdoExport::importsMapRegisterFields()
{
    FrdoJournal j;
    TSettings columns;
    columns.AddLine("TFIO=Петров Пётр Петрович");
    columns.AddLine("Tfrdo.snils=112-233-445 95");
    columns.AddLine("Tfrdo.FINANCE=местный бюджет");
    const TSettings taken = FrdoStore::takeImportColumns(columns);
    QCOMPARE(columns.lines(), QStringList{"TFIO=Петров Пётр Петрович"});
    QCOMPARE(taken.GetValue(FrdoStore::snilsKey), QString("112-233-445 95"));
    QCOMPARE(taken.GetValue(FrdoStore::financeKey), QString("местный бюджет"));
    TSettings unknown;
    unknown.AddLine("Tfrdo.shoe_size=42");
    QVERIFY_THROWS_EXCEPTION(JournalError, FrdoStore::takeImportColumns(unknown));
}

void TestFrdoExport::commandLine()
{
    FrdoJournal j;
    j.q->close();
    j.q.reset();
    j.db.reset();
    // A CSV import carries the register's fields after the name; the export writes them.
    QFile csv(j.file("выпуск.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(Windows1251::encode(QStringLiteral("Петров;Пётр;Петрович;М;;11223344596;643;очная;по договору\r\n")));
    csv.close();
    CliRun r = CliRun::of({"import-csv", j.path, csv.fileName(), "--separate"});
    QVERIFY2(r.code == 0, qPrintable(r.err));

    const QString out = j.file("выгрузка.xlsx");
    r = CliRun::of({"export-frdo", j.path, "--out", out, "--rows", "4"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.out.contains("строка 4: Петров Пётр Петрович: СНИЛС: ошибка: СНИЛС «112-233-445 96» неверен"),
             qPrintable(r.out));
    QVERIFY(r.err.contains("Файл не записан"));
    QVERIFY(!QFile::exists(out));

    r = CliRun::of({"export-frdo", j.path, "--out", out, "--rows", "4", "--force"});
    QCOMPARE(r.code, 1);
    QVERIFY(QFile::exists(out));
    const QList<QStringList> rows = sheetRows(out, 2, int(FrdoColumns::all().size()));
    QVERIFY(rows.at(1).contains("112-233-445 96"));
    QVERIFY(rows.at(1).contains("по договору"));

    r = CliRun::of({"export-frdo", j.path, "--out", out, "--rows", "1-2"});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    QCOMPARE(sheetRows(out, 4, 1).at(3).at(0), QString());

    QCOMPARE(CliRun::of({"export-frdo", j.path}).code, 2);
    QCOMPARE(CliRun::of({"export-frdo", j.path, "--out", out, "--rows", "x"}).code, 2);
}

void TestFrdoExport::notATemplate()
{
    FrdoJournal j;
    QFile text(j.file("список.csv"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(Windows1251::encode(QStringLiteral("ФИО;Группа\r\nИванов;Э-41\r\n")));
    text.close();
    FrdoExport e(*j.q);
    QVERIFY(!e.prepare(text.fileName(), j.all()));
    QVERIFY2(e.error().contains("не найдено ни одного известного столбца"), qPrintable(e.error()));
    QVERIFY(!e.prepare(j.file("нет.xlsx"), j.all()));
    QVERIFY(e.error().contains("не найден"));
}

QTEST_MAIN(TestFrdoExport)
#include "test_frdo_export.moc"
