/*
 * Builds the inputs of the register export tests: a scratch journal with five graduates, and the
 * raw parts of an office's workbook. The journal's constructor upgrades the schema, inserts the
 * students in a fixed order and then saves their register cards under ids 1 to 5, so the cards fit
 * only while the insertion order stays. The workbook comes as a list of part names and bytes,
 * which lets a test both write it to a zip and compare the exported file with it part by part. The
 * header texts come from the program's own column table, so the tests follow that table.
 */
#pragma once

#include "ScratchJournal.h"
#include "frdo/FrdoColumns.h"
#include "frdo/FrdoExport.h"
#include "frdo/XlsxPackage.h"
#include "journal/FrdoStore.h"
#include "journal/JournalSchema.h"

#include <QFile>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

// A college group of five graduates as the register takes them: an ordinary one, an
// honours graduate with "оглы", one without a patronymic, a foreign citizen without
// СНИЛС, and a duplicate issued after a loss. `first` numbers the documents, so two
// journals can hold different documents.
struct FrdoJournal : ScratchJournal {
    // `first` is meant to have three digits: after the fixed "0000" it makes the seven-digit
    // number that the export splits off, 101 giving 0000101. The four numbers after it should stay
    // within the same hundred, because add() derives the shift of the birth dates from the
    // hundreds.
    explicit FrdoJournal(int first = 101)
    {
        // The upgrade runs before any insert, so the rows below meet the current tables and
        // columns, the register's own tables among them.
        UpgradeJournalSchema(*db);
        // Whatever properties row the scratch journal came with is dropped, so that the one
        // inserted next is the only one.
        q->exec("delete from properties");
        q->exec("insert into properties (template_name, listtype, end_year, first_number, pract_units) "
                "values ('', 2, 2024, 1, 0)");
        // The register number and the tail of the document number are the same figure: for 101 the
        // regnum is 101 and the document is 116124 0000101.
        const QString n = QString::number(first);
        // The plain case: series and number parted by a blank, and the speciality's code kept
        // apart from its name.
        add("Иванов Иван Иванович", "М", "2003-05-17", "116124 0000" + n, n, 0, 0, "38.02.01",
            "Экономика и бухгалтерский учёт (по отраслям)");
        // Honours is 1 here, the number is written with «№», and the code argument is empty, so
        // the code can be found only at the front of the speciality's name.
        add("Ахмедов Рашид Алирза оглы", "М", "2004-01-09", "116124 № 0000" + QString::number(first + 1),
            QString::number(first + 1), 1, 0, "", "38.02.01 Экономика и бухгалтерский учёт (по отраслям)");
        // Series and number are joined, 1161240000103 for the first journal, so the export must
        // cut them after the sixth digit. The code is given twice, alone and inside the name, and
        // must not stay in the exported name.
        add("Смирнова Анна", "Ж", "2004-03-02", "1161240000" + QString::number(first + 2), QString::number(first + 2),
            0, 0, "38.02.01", "38.02.01 Экономика и бухгалтерский учёт (по отраслям)");
        // Nothing in the student's row tells of the citizenship; it comes with card 4 below.
        add("Ким Сергей Вячеславович", "М", "2003-08-21", "116124 0000" + QString::number(first + 3),
            QString::number(first + 3), 0, 0, "38.02.01", "Экономика и бухгалтерский учёт (по отраслям)");
        // Only the last flag marks the duplicate. The data of the lost original are in card 5.
        add("Семёнова Алёна Петровна", "Ж", "2003-11-30", "116124 0000" + QString::number(first + 4),
            QString::number(first + 4), 0, 1, "38.02.01", "Экономика и бухгалтерский учёт (по отраслям)");
        // Card 1 has a financing source of its own, which must win over the journal's default set
        // at the end.
        FrdoStore::save(*q, "1", card({{FrdoStore::snilsKey, snils(first, 0)}, {FrdoStore::financeKey, "Платное обучение"}}));
        // The full set of target contract fields, all filled together: the checks refuse contract
        // fields without «Да» and miss them with it.
        FrdoStore::save(*q, "2", card({{FrdoStore::snilsKey, snils(first, 1)}, {FrdoStore::contractKey, "Да"},
                                      {FrdoStore::contractNumberKey, "ЦО-17/2021"},
                                      {FrdoStore::contractDateKey, "01.09.2021"},
                                      {FrdoStore::contractOrgKey, "АО «Завод»"},
                                      {FrdoStore::contractOgrnKey, "1027700132195"},
                                      {FrdoStore::contractKppKey, "770101001"},
                                      {FrdoStore::employerKey, "АО «Завод»"},
                                      {FrdoStore::employerOgrnKey, "1027700132195"},
                                      {FrdoStore::employerKppKey, "770101001"},
                                      {FrdoStore::employerRegionKey, "Москва"}}));
        // No financing here on purpose: this graduate shows that the journal's default is used.
        FrdoStore::save(*q, "3", card({{FrdoStore::snilsKey, snils(first, 2)}}));
        // 398 stands where the others leave the citizenship to the default. With it the missing
        // СНИЛС gives no finding.
        FrdoStore::save(*q, "4", card({{FrdoStore::oksmKey, "398"}}));
        // The original was issued to another surname and a year earlier, 30.06.2023 against
        // 28.06.2024, so a test can tell the original's columns from the graduate's own and the
        // order of the dates holds.
        FrdoStore::save(*q, "5", card({{FrdoStore::snilsKey, snils(first, 3)}, {FrdoStore::duplicateReasonKey, "утрата"},
                                      {FrdoStore::origSeriesKey, "116124"}, {FrdoStore::origNumberKey, "0000042"},
                                      {FrdoStore::origRegNumKey, "42"}, {FrdoStore::origDateKey, "30.06.2023"},
                                      {FrdoStore::origSurnameKey, "Петрова"}, {FrdoStore::origFirstNameKey, "Алёна"},
                                      {FrdoStore::origPatronymicKey, "Петровна"}}));
        // A default for the whole journal, though it is saved through card 1. Card 1's СНИЛС and
        // own financing, saved earlier, are expected to outlive this second save, which does not
        // name them.
        FrdoStore::save(*q, "1", card({{FrdoStore::defFinanceKey, "Региональный бюджет"}}));
    }
    // Valid numbers with their check sums: four for the first journal, four for another.
    static QString snils(int first, int i)
    {
        // The last two digits are the weighted sum of the first nine, with weights 9 down to 1,
        // modulo 101. For 112-233-445 it is 9+8+14+12+15+12+12+8+5 = 95. For 087-654-303 it is
        // 202, which leaves 0 and is written 00.
        static const QStringList numbers = {"112-233-445 95", "087-654-303 00", "123-456-789 64", "234-567-890 99",
                                            "345-678-901 23", "456-789-012 38", "567-890-123 43", "678-901-234 38"};
        // 101 takes the first four numbers and every other `first` the last four, so two journals
        // share no number only if one of them is 101. The index wraps after four.
        return numbers.at((first == 101 ? 0 : 4) + i % 4);
    }
    // Static, so that a test can build a card without making another journal.
    static TSettings card(const QList<std::pair<const char *, QString>> &values)
    {
        TSettings c;
        for (const auto &[k, v] : values)
            c.SetValue(QString::fromLatin1(k), v);
        return c;
    }
    // The birth date moves by regnum / 100 - 1 days: 101 to 105 give 0 and leave it as passed, 201
    // to 205 give 1. Without the shift, two journals would hold the same names with the same birth
    // dates and the upload would be full of duplicates.
    void add(const QString &fio, const QString &sex, const QString &birth, const QString &sn, const QString &regnum,
             int honours, int duplicate, const QString &code, const QString &speciality)
    {
        // Another group's graduates are other people: born on other days.
        const QString born = QDate::fromString(birth, Qt::ISODate).addDays(regnum.toInt() / 100 - 1).toString(Qt::ISODate);
        // The values are bound in the order of the columns, not of the parameters: the speciality
        // comes before its code. The years 2021 and 2024 give a study length of 3, while
        // srok_obuch says otherwise, so a test can see which of them the export uses.
        q->exec("insert into students (FIO, dat_FIO, birth_date, sex, diplom_sn, diplom_regnum, diplom_otl, "
                "diplom_dublikat, vid_date, diplom_work, gak, dok_pred, dok_pred_num, school, uz_postupil, "
                "uz_zakonchil, kvalify, specialnost, specialize, prikaz_num, spec_kod, postupil_god, zakonchil_god, "
                "srok_obuch) values (?, '', ?, ?, ?, ?, ?, ?, '2024-06-28', '', '', '', '', '', '', '', 'Бухгалтер', "
                "?, '', '', ?, 2021, 2024, '2 года 10 месяцев')",
                {fio, born, sex, sn, regnum, honours, duplicate, speciality, code});
    }
    // Ordered by id, so the choice at index 0 is student 1, and a test can take the first graduate
    // with mid(0, 1).
    QList<FrdoExport::Choice> all() { return FrdoExport::choices(*q, "select * from students order by id", {}); }
};

// Writes a workbook of the given parts, in their order.
inline bool writeWorkbook(const QString &fileName, const QList<std::pair<QString, QByteArray>> &parts)
{
    QuaZip zip(fileName);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    // The parts go in one after another, and each is closed before the next is opened, since a zip
    // is written as one stream. The order of the list becomes the order of the archive, which a
    // test later compares.
    for (const auto &[name, data] : parts) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            return false;
        f.write(data);
        f.close();
    }
    // Closing writes the archive's directory, so the error state is asked only afterwards: an
    // error at this last step would otherwise pass as success.
    zip.close();
    return zip.getZipError() == 0;
}

// An office's template as the register gives it out, made by another program: the
// hidden lists sheet first, shared strings for the headers, widths with decimals, a
// formula in R of rows 2 and 3, a list validation, sheet and workbook protection, a
// sheet-level name, last year's value left in row 3, and a list of its own: financing
// by «Средства работодателя», which the built-in list lacks.
// Headers in `plain` are not marked required (no red fill).
inline QList<std::pair<QString, QByteArray>> officeTemplateParts(const QStringList &headers,
                                                                const QStringList &plain = {})
{
    // Kept with its line break as part of the text, because the parts are compared byte for byte
    // after the export.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray strings = head + "<sst xmlns=\"" + main + "\" count=\"" + QByteArray::number(headers.size())
                         + "\" uniqueCount=\"" + QByteArray::number(headers.size()) + "\">";
    QByteArray headerRow = "<row r=\"1\" spans=\"1:46\" ht=\"75\" customHeight=\"1\">";
    // Two counts run here: shared strings are numbered from 0 and columns from 1. The first header
    // is string 0 in A1, the forty-sixth is string 45 in AT1. Style 1 is the red fill that marks a
    // required column, style 0 has none. The text is escaped, as a header may hold characters that
    // XML reserves.
    for (int i = 0; i < headers.size(); ++i) {
        strings += "<si><t>" + headers.at(i).toHtmlEscaped().toUtf8() + "</t></si>";
        headerRow += "<c r=\"" + FrdoColumns::letters(i + 1).toLatin1() + "1\" s=\""
                     + (plain.contains(headers.at(i)) ? "0" : "1") + "\" t=\"s\"><v>"
                     + QByteArray::number(i) + "</v></c>";
    }
    strings += "</sst>";
    headerRow += "</row>";
    // The names are those the built-in workbook uses for the same lists. The remaining lists of
    // the built-in one are absent here, so a test can see where their values then come from.
    const QList<std::pair<const char *, QStringList>> lists = {
        {"ФИН", {"Федеральный бюджет", "Региональный бюджет", "Местный бюджет", "Платное обучение", "Средства работодателя"}},
        {"ФОРМА", {"Очная", "Очно-заочная (вечерняя)", "Заочная"}},
        {"дог", {"Да", "Нет"}},
    };
    QByteArray listRows, names;
    int longest = 0;
    for (const auto &l : lists)
        longest = std::max(longest, int(l.second.size()));
    // Sheet rows run across the lists, while each list fills a column, so the loop goes as far as
    // the longest, five rows. Shorter lists leave their cells out: row 3 has A and B, rows 4 and 5
    // only A.
    for (int r = 0; r < longest; ++r) {
        listRows += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < lists.size(); ++c)
            if (r < lists.at(c).second.size())
                listRows += "<c r=\"" + FrdoColumns::letters(c + 1).toLatin1() + QByteArray::number(r + 1)
                            + "\" t=\"inlineStr\"><is><t>" + lists.at(c).second.at(r).toUtf8() + "</t></is></c>";
        listRows += "</row>";
    }
    // Each name covers exactly its own list: ФИН is $A$1:$A$5, ФОРМА is $B$1:$B$3 and дог is
    // $C$1:$C$2. A longer range would take in blank cells.
    for (int c = 0; c < lists.size(); ++c) {
        const QByteArray col = FrdoColumns::letters(c + 1).toLatin1();
        names += "<definedName name=\"" + QByteArray(lists.at(c).first) + "\">'Проверки'!$" + col + "$1:$" + col + "$"
                 + QByteArray::number(lists.at(c).second.size()) + "</definedName>";
    }
    // localSheetId counts sheets from 0 in workbook order, so 1 is the visible sheet, which stands
    // second.
    names += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"1\" hidden=\"1\">Шаблон!$A$1:$AT$1</definedName>";
    const QByteArray formula = "IF(OR(P%1=\"\",Q%1=\"\"),\"\",Q%1-P%1)";
    // arg() replaces every %1 at once, so row 2 gives Q2-P2 with both tests on the same row. The
    // quotes become &quot; in the part, and the export test looks for them in that form.
    auto r = [&](int row) { return QString::fromLatin1(formula).arg(row).toHtmlEscaped().toUtf8(); };
    // The filled sheet must stay last, as a test takes it with last(). The relations name one
    // sheet by a relative path and the other by an absolute one, so a reader has to resolve both.
    // Style 2, the unlocked text format, is the one the data cells carry.
    return {
        {"[Content_Types].xml",
         head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                "</Types>"},
        {"_rels/.rels",
         head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">"
                "<workbookPr defaultThemeVersion=\"124226\"/><workbookProtection lockStructure=\"1\"/>"
                "<bookViews><workbookView xWindow=\"120\" yWindow=\"45\" windowWidth=\"19035\" windowHeight=\"8445\" activeTab=\"1\"/></bookViews>"
                "<sheets><sheet name=\"Проверки\" sheetId=\"2\" state=\"hidden\" r:id=\"rId1\"/>"
                "<sheet name=\"Шаблон\" sheetId=\"1\" r:id=\"rId2\"/></sheets>"
                "<definedNames>" + names + "</definedNames><calcPr calcId=\"145621\"/></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"" + rel + "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
                "<Relationship Id=\"rId3\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                "<Relationship Id=\"rId4\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/styles.xml",
         head + "<styleSheet xmlns=\"" + main + "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
                "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFF0000\"/></patternFill></fill></fills>"
                "<borders count=\"1\"><border/></borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs>"
                "<cellXfs count=\"3\"><xf/><xf fillId=\"2\" applyFill=\"1\"/><xf numFmtId=\"49\" applyNumberFormat=\"1\">"
                "<protection locked=\"0\"/></xf></cellXfs></styleSheet>"},
        {"xl/sharedStrings.xml", strings},
        {"xl/worksheets/sheet1.xml",
         head + "<worksheet xmlns=\"" + main + "\"><sheetData>" + listRows + "</sheetData></worksheet>"},
        {"xl/worksheets/sheet2.xml",
         head + "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><dimension ref=\"A1:AT3\"/>"
                "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                "<sheetFormatPr defaultRowHeight=\"15\"/><cols><col min=\"1\" max=\"46\" width=\"18.7109375\" style=\"2\" customWidth=\"1\"/></cols>"
                "<sheetData>" + headerRow +
                "<row r=\"2\"><c r=\"R2\" s=\"2\"><f>" + r(2) + "</f><v></v></c></row>"
                "<row r=\"3\"><c r=\"A3\" s=\"2\" t=\"inlineStr\"><is><t>Старое</t></is></c><c r=\"R3\" s=\"2\"><f>" + r(3) + "</f><v>3</v></c></row>"
                "</sheetData>"
                "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\" formatColumns=\"0\"/>"
                "<dataValidations count=\"1\"><dataValidation type=\"list\" allowBlank=\"1\" showErrorMessage=\"1\" sqref=\"AB2:AB1000\">"
                "<formula1>ФИН</formula1></dataValidation></dataValidations>"
                "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>"},
    };
}

// In the order of the column table, so that the header at index int(id) belongs to that column;
// the tests swap and remove headers by this index.
inline QStringList registerHeaders()
{
    QStringList headers;
    for (const FrdoColumnInfo &c : FrdoColumns::all())
        headers << c.header;
    return headers;
}
