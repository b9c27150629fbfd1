/*
 * Writes a real journal file for printing: it copies the empty template, stores the journal's
 * properties, then saves the cards one by one through CardStore. card() supplies the contents and
 * knows three people; create() goes round them for as many graduates as asked. The caller must set
 * the installation folder before create(), as the make_journal program does.
 */
#pragma once

#include "cards/CardStore.h"
#include "core/InstallFolder.h"
#include "core/TSettings.h"
#include "journal/JournalProperties.h"
#include "journal/TGradixZQuery.h"

#include <QFile>
#include <QString>

#include <SQLiteCpp/Database.h>

// A journal of graduates for printing: long names and institution, many disciplines,
// every list of every card filled. Built from the empty journal of the build.
namespace PrintJournal {

// In the same order as the names in card(), so surnames[n] is the surname on card(n).
inline const char *const surnames[] = {"Константинопольская-Преображенская", "Иванов", "Мамедов"};

// `n` indexes arrays of three without a check, so it must be 0, 1 or 2. It also sets the birth
// day, 11 to 13, and the last digits of the document numbers.
inline TSettings card(int n, int disciplines)
{
    TSettings c;
    auto set = [&c](const QString &k, const QString &v) { c.SetValue(k, v); };
    // The dative forms below follow the same order. The first name is long, to strain the width of
    // the fields, and the third has a patronymic ending in a separate word.
    const QString nominative[] = {"Константинопольская-Преображенская Александра Вячеславовна",
                                  "Иванов Иван Иванович", "Мамедов Али Гусейн оглы"};
    const QString dative[] = {"Константинопольской-Преображенской Александре Вячеславовне",
                              "Иванову Ивану Ивановичу", "Мамедову Али Гусейн оглы"};
    set("FIOEdit", nominative[n]);
    set("DFIOEdit", dative[n]);
    set("SexBox", n == 0 ? "Ж" : "М");
    set("BirthDayEdit", QString("%1.03.1990").arg(n + 11));
    set("BirthPlaceEdit", "г. Архангельск");
    set("DiplomSNEdit", QString("107724 00%1").arg(1510 + n));
    set("DiplomRegNumEdit", QString("РН-%1").arg(401 + n));
    set("DocMemo", "Аттестат о среднем (полном) общем образовании");
    set("DocSEdit", "29 АБ");
    set("DocNEdit", QString("00123%1").arg(n));
    set("DYearEdit", "2007");
    set("SchoolMemo", "МОУ Средняя общеобразовательная школа № 5");
    set("UzPMemo", "Северный государственный университет");
    set("UzInYear", "2007");
    set("UzEMemo", "Северный государственный университет");
    set("UzEndYear", "2012");
    set("SrokEdit", "5 лет");
    set("SpecialnostEdit", "080109.65 Бухгалтерский учет, анализ и аудит в организациях агропромышленного комплекса");
    set("SpecializyEdit", "Бухгалтерский учет в отраслях");
    set("KvalifyEdit", "Экономист");
    set("KvalifyLevelEdit", "базового_уровня");
    set("ReshDateEdit", "25.06.2012");
    set("ReshNumEdit", "17");
    set("VidDateEdit", "30.06.2012");
    set("PrikazDateEdit", "26.06.2012");
    set("PrikazNumEdit", "451-с");
    set("PredDocStrEdit", "2");
    set("VKRMemo", "Учет затрат на производство и калькулирование себестоимости продукции");
    set("VKRBallEdit", "3");
    set("GakMemo", "Междисциплинарный экзамен по специальности");
    set("GAKBallEdit", "2");
    set("VstIspEdit", "0");
    set("ZEGosEdit", "6");
    set("SrokGosEdit", "4");
    set("AllProgrammEdit", "260");
    set("AllProgrammAudEdit", "4320");
    set("DiplomOEdit", "Диплом специалиста");
    set("KursCount", "3");
    // The count set above must equal the rows written here. The marks run 4, 5, 6, so the list
    // holds a pass as well as graded marks.
    for (int i = 1; i <= 3; ++i) {
        set(QString("Kurs_%1_1").arg(i), QString("Курсовая работа %1 по бухгалтерскому учету").arg(i));
        set(QString("Kurs_%1_2").arg(i), QString::number(3 + i));
    }
    set("GosCount", "2");
    set("Gos_1_1", "Государственный экзамен по специальности");
    set("Gos_1_2", "5");
    set("Gos_2_1", "Защита выпускной квалификационной работы");
    set("Gos_2_2", "4");
    set("PractCount", "2");
    set("Pract_1_1", "Учебная практика");
    set("Pract_1_2", "3");
    set("Pract_1_3", "2");
    set("Pract_1_4", "6");
    set("Pract_2_1", "Преддипломная практика");
    set("Pract_2_2", "6");
    set("Pract_2_3", "1,5");
    set("Pract_2_4", "5");
    set("DiscCount", QString::number(disciplines));
    // Values vary with the row so that a swapped row or column shows in print: row 1 has 3
    // credits, 73 and 37 hours and mark 4, row 2 has 2,5 credits, 74 and 38 hours and mark 5. The
    // marks go round 4, 5, 6, 3. With `disciplines` at 0 the list stays empty and its count is 0.
    for (int i = 1; i <= disciplines; ++i) {
        set(QString("Disc_%1_1").arg(i), i == 1 ? "Иностранный язык в сфере профессиональной коммуникации"
                                                : QString("Дисциплина номер %1").arg(i));
        set(QString("Disc_%1_2").arg(i), i % 2 ? "3" : "2,5");
        set(QString("Disc_%1_3").arg(i), QString::number(72 + i));
        set(QString("Disc_%1_4").arg(i), QString::number(36 + i));
        set(QString("Disc_%1_5").arg(i), QString::number(3 + i % 4));
    }
    set("FacDiscCount", "1");
    set("FacDisc_1_1", "Деловой этикет");
    set("FacDisc_1_2", "1");
    set("FacDisc_1_3", "36");
    set("FacDisc_1_4", "18");
    set("FacDisc_1_5", "6");
    set("PrimCount", "2");
    set("Prim_1_1", "Переведен(а) из другого вуза");
    set("Prim_2_1", "Часть образовательной программы освоена в другом вузе");
    return c;
}

inline QString institution()
{
    // The two literals join into one string; the blank at the end of the first keeps the words
    // apart.
    return "Федеральное государственное автономное образовательное учреждение высшего профессионального образования "
           "«Северный (Арктический) федеральный университет имени М. В. Ломоносова»";
}

// Writes the journal at `path`; the installation folder must hold "sql.ini".
inline bool create(const QString &path, int graduates = 3, int disciplines = 40, const QString &firstNumber = "41")
{
    // QFile::copy does not overwrite, so an older journal at `path` has to go first, and its
    // contents are lost.
    QFile::remove(path);
    // The one failure reported as false. SQLiteCpp reports a database it cannot open or write by
    // throwing.
    if (!QFile::copy(QStringLiteral(GRADIX_BIN_DIR "/template.db3"), path))
        return false;
    // The copy takes over the template's permissions, and a read-only template would give a
    // journal that cannot be written.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // toStdString() gives UTF-8, the encoding SQLite expects for file names, so paths with
    // Cyrillic letters work.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    TSettings properties;
    properties.SetValue(JournalProperties::uzName, institution());
    properties.SetValue(JournalProperties::uzPlace, "г. Архангельск");
    properties.SetValue(JournalProperties::fioDir, "Кудряшова Е. В.");
    properties.SetValue(JournalProperties::fioDekan, "Петров П. П.");
    properties.SetValue(JournalProperties::fioSekretar, "Сидорова С. С.");
    properties.SetValue(JournalProperties::endYear, "2012");
    properties.SetValue(JournalProperties::firstNumber, firstNumber);
    properties.SetValue(JournalProperties::practUnits, "0");
    SaveJournalProperties(db, properties);
    // Works on `db` and is declared after it, so it is destroyed first.
    TGradixZQuery q(db);
    // Without a where clause, this sets the value in whatever rows the table has.
    q.exec("update properties set listtype=2");
    CardStore store(q);
    // The empty id makes the store add a card instead of replacing one. Past three graduates the
    // cards repeat: i = 3 saves card(0) again, with the same document and registration numbers.
    for (int i = 0; i < graduates; ++i)
        store.SaveCard(QString(), card(i % 3, disciplines));
    return true;
}

} // namespace PrintJournal
