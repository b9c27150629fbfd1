/*
 * Checks the named values that a report's memos ask for. A name goes to frxReport1GetValue() with
 * a variant, which is either overwritten or, for an unknown name, left as it was. The answers come
 * from the graduate's journal row, the journal's properties, the settings or the graduate's card,
 * which is loaded when first needed. A value that cannot be worked out becomes empty, and one
 * message goes both to the prompter and to a list of problems. setUp() builds the row, the card
 * and the variables in that order. One test also covers the office's dative forms, in cards and in
 * rows read from a database.
 */
#include "PrintFixture.h"

#include "cards/DativeDictionary.h"
#include "core/ScriptedPrompter.h"
#include "journal/TGradixZQuery.h"
#include "printing/ReportVariables.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <SQLiteCpp/Database.h>

namespace {
// setUp() fills the row by walking this list, so a value given for a column that is not here is
// silently dropped.
const QStringList columns{"id",          "FIO",         "vid_date",      "resh_date",         "birth_date",
                          "dok_pred_year", "zakonchil_god", "doc_pred_page_num", "AllProgrammHours",
                          "diplom_dublikat", "diplom_mark", "kvalifi_level_text", "resh_num",
                          "specialnost",   "spec_kod"};
}

class TestReportVariables : public QObject {
    Q_OBJECT

    PrintFixture f;
    ScriptedPrompter prompter;
    std::unique_ptr<LoadedCard> card;
    std::unique_ptr<ReportVariables> vars;

    // One graduate with the given row values (by column) and card.
    void setUp(const QHash<QString, QVariant> &row, const TSettings &cardList)
    {
        QVariantList values;
        // The values have to follow the order of the columns. A column the test does not mention
        // gets a null value.
        for (const QString &c : columns)
            values << row.value(c);
        f.setRows(columns, {values}, {cardList});
        // Only made here, not loaded: the first variable that needs the card loads it, as
        // cardFollowsTheRecord() counts.
        card = std::make_unique<LoadedCard>(f.students, f.loader());
        // Takes the card made just above, so the variables are rebuilt whenever the card is
        // replaced.
        vars = std::make_unique<ReportVariables>(
            ReportVariables::Sources{f.students, *card, f.properties, f.settings, f.marks, f.entranceTests}, prompter);
        // Some tests call setUp() more than once, and the prompter is shared by them all, so
        // earlier messages are dropped.
        prompter.clearRecords();
    }
    // The start value stands for what the variant holds before the call, which shows whether a
    // name was answered or left alone.
    QVariant ask(const QString &name, const QVariant &start = {})
    {
        QVariant v = start;
        vars->frxReport1GetValue(name, v);
        return v;
    }

private slots:
    void init()
    {
        // Qt Test calls init() before every test and every data row. The fixture itself is not
        // rebuilt, so these values would carry over.
        f.properties.Clear();
        f.settings.Clear();
    }

    void rowAndDateValues_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("expected");
        // A day with a single digit, to show the leading zero: 1 September prints as "01".
        const QVariant sep1(QDate(2012, 9, 1));
        QTest::newRow("issue date in words") << "vid_date" << sep1 << "Дата_выдачи" << QVariant("01 сентября 2012");
        QTest::newRow("issue day") << "vid_date" << sep1 << "Дата_выдачи_день" << QVariant("01");
        QTest::newRow("issue month") << "vid_date" << sep1 << "Дата_выдачи_месяц" << QVariant("сентября");
        QTest::newRow("issue year") << "vid_date" << sep1 << "Дата_выдачи_год" << QVariant("2012");
        QTest::newRow("issue short year") << "vid_date" << sep1 << "Дата_выдачи_год_кратко" << QVariant("12");
        // A date stored as text in year-month-day form is read just like a QDate.
        QTest::newRow("decision date as stored text")
            << "resh_date" << QVariant("2012-06-30") << "Дата_решения" << QVariant("30 июня 2012");
        QTest::newRow("birth year") << "birth_date" << QVariant(QDate(1990, 3, 4)) << "Дата_рождения_год"
                                    << QVariant("1990");
        // A stored 0 means that there is no year and prints nothing without a message. An empty
        // text is a fault instead, see failures_data().
        QTest::newRow("previous year 0") << "dok_pred_year" << QVariant(0) << "Пред_обр_год" << QVariant("");
        QTest::newRow("previous year") << "dok_pred_year" << QVariant(2007) << "Пред_обр_год" << QVariant("2007");
        // The short year is always two digits, so 2009 gives "09" and not "9".
        QTest::newRow("finished short") << "zakonchil_god" << QVariant(2009) << "Завершил_в_кратко" << QVariant("09");
        QTest::newRow("pages in words") << "doc_pred_page_num" << QVariant(2) << "Приложение_число_страниц_прописью"
                                        << QVariant("две");
        // The number in words is feminine and in the accusative, to agree with the pages: 21 gives
        // "двадцать одну".
        QTest::newRow("pages beyond 20") << "doc_pred_page_num" << QVariant(21)
                                         << "Приложение_число_страниц_прописью" << QVariant("двадцать одну");
        // The word follows the number: 52 takes the form "недели".
        QTest::newRow("programme weeks") << "AllProgrammHours" << QVariant(52)
                                         << "общая_трудоемкость_прогаммы_недель" << QVariant("52 недели");
        // The journal's "no date" and "no year" print nothing, silently.
        QTest::newRow("no issue date") << "vid_date" << QVariant("1900-01-01") << "Дата_выдачи" << QVariant("");
        QTest::newRow("no decision day") << "resh_date" << QVariant(QDate(1900, 1, 1)) << "Дата_решения_день"
                                         << QVariant("");
        // The empty date of 1 January 1900 is also recognised when it is stored as day.month.year
        // text.
        QTest::newRow("no birth year") << "birth_date" << QVariant("01.01.1900") << "Дата_рождения_год"
                                       << QVariant("");
        QTest::newRow("previous year 1900") << "dok_pred_year" << QVariant(1900) << "Пред_обр_год" << QVariant("");
        QTest::newRow("finished in 1900") << "zakonchil_god" << QVariant(1900) << "Завершил_в_кратко" << QVariant("");
        QTest::newRow("speciality without a code") << "specialnost" << QVariant("Экономика") << "Специальность_с_кодом"
                                                   << QVariant("Экономика");
        // A code made of zeros counts as no code, so nothing is left to print.
        QTest::newRow("no speciality, code of zeros") << "spec_kod" << QVariant("0000000") << "Специальность_с_кодом"
                                                      << QVariant("");
        QTest::newRow("duplicate") << "diplom_dublikat" << QVariant(1) << "Дубликат" << QVariant("ДУБЛИКАТ");
        QTest::newRow("no duplicate") << "diplom_dublikat" << QVariant(0) << "Дубликат" << QVariant("");
        // The stored mark is a position counted from 0; 3 gives "отлично".
        QTest::newRow("final work mark") << "diplom_mark" << QVariant(3) << "ВКР_оценка" << QVariant("отлично");
        // Underscores in the stored text print as spaces.
        QTest::newRow("underscores") << "kvalifi_level_text" << QVariant("Мастер_спорта") << "специальное_звание"
                                     << QVariant("Мастер спорта");
        // The variant is passed through with its type; the number is not turned into text.
        QTest::newRow("number kept as stored") << "resh_num" << QVariant(qlonglong(17)) << "Номер_протокола"
                                               << QVariant(qlonglong(17));
    }
    void rowAndDateValues()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, name);
        QFETCH(QVariant, expected);
        // The other columns stay null and yet no message is expected: a field is checked when its
        // value is asked for, not before.
        setUp({{column, stored}}, {});
        QCOMPARE(ask(name), expected);
        QCOMPARE(prompter.messages(), QStringList());
    }

    // A value that cannot be worked out: one message naming the graduate and the field in
    // the office's words, an empty value.
    void failures_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // A null date is a fault, whereas the stored 1 January 1900 means "no date" and stays
        // silent.
        QTest::newRow("empty date") << "vid_date" << QVariant() << "Дата_выдачи_день"
                                    << "Иванов И. И.: не заполнена дата выдачи";
        QTest::newRow("empty previous year") << "dok_pred_year" << QVariant("") << "Пред_обр_год"
                                             << "Иванов И. И.: не заполнен год документа о предыдущем образовании";
        QTest::newRow("pages not a number")
            << "doc_pred_page_num" << QVariant("две") << "Приложение_число_страниц_прописью"
            << "Иванов И. И.: Число страниц приложения: «две» не является целым числом";
        // The message counts from 1 and the stored value from 0, so 12 is reported as mark number
        // 13.
        QTest::newRow("final work mark outside the list")
            << "diplom_mark" << QVariant(12) << "ВКР_оценка"
            << "Иванов И. И.: Оценка выпускной работы: в списке оценок журнала нет оценки номер 13";
        // For the final work a choice of -1 is reported; for ГАК_Оценка it is not, see
        // nothingChosenIsEmpty().
        QTest::newRow("final work mark not chosen") << "diplom_mark" << QVariant(-1) << "ВКР_оценка"
                                                    << "Иванов И. И.: не выбрана оценка выпускной работы";
    }
    void failures()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // The card is empty, so the name in the message comes from the row, shortened to the
        // surname and initials.
        setUp({{"FIO", "Иванов Иван Иванович"}, {column, stored}}, {});
        // The old value must be replaced by an empty text, or a failed field would print what was
        // there before.
        QCOMPARE(ask(name, QStringLiteral("old")), QVariant(QString()));
        QCOMPARE(prompter.messages(), QStringList{message});
        // Kept for the check before printing, with the card field to mend.
        const QList<ReportVariables::Problem> problems = vars->takeProblems();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().message, message);
        // The problem carries the row index, counted from 0, and not the record id.
        QCOMPARE(problems.first().row, 0);
    }

    void journalProperties_data()
    {
        QTest::addColumn<QString>("endYear");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("shortYear");
        QTest::newRow("2012") << "2012" << "2012" << "12";
        // The two forms treat 0 differently: the full year is empty, the short one still gives
        // "00".
        QTest::newRow("0") << "0" << "" << "00";
        QTest::newRow("2005") << "2005" << "2005" << "05";
    }
    void journalProperties()
    {
        QFETCH(QString, endYear);
        QFETCH(QString, full);
        QFETCH(QString, shortYear);
        setUp({}, {});
        // Set after the variables were built: the properties are read when a value is asked for.
        f.properties.SetValue("end_year", endYear);
        f.properties.SetValue("uz_name", "Северный_университет");
        f.properties.SetValue("first_number", "41");
        QCOMPARE(ask("Год_окончания"), QVariant(full));
        QCOMPARE(ask("Год_окончания_кратко"), QVariant(shortYear));
        QCOMPARE(ask("Учебное_заведение"), QVariant("Северный университет"));
        QCOMPARE(ask("first_line_number"), QVariant(41));
    }

    void cardValues()
    {
        // The double space after the surname must not produce an empty name part.
        setUp({}, PrintFixture::card({{"FIOEdit", "Иванов  Иван Иванович"},
                                      {"DFIOEdit", "Иванову Ивану Ивановичу"},
                                      {"SexBox", "М"},
                                      {"GAKBallEdit", "3"},
                                      {"VKRBallEdit", "-1"},
                                      {"VstIspEdit", "0"}}));
        // The plain names give the dative parts from DFIOEdit; the names ending in "_Именительный"
        // give the nominative from FIOEdit.
        QCOMPARE(ask("Фамилия"), QVariant("Иванову"));
        QCOMPARE(ask("Имя"), QVariant("Ивану"));
        QCOMPARE(ask("Отчество"), QVariant("Ивановичу"));
        QCOMPARE(ask("Фамилия_Именительный"), QVariant("Иванов"));
        QCOMPARE(ask("Отчество_Именительный"), QVariant("Иванович"));
        QCOMPARE(ask("Пол"), QVariant("М"));
        // Here "3" is a position counted from 0, unlike the code "5" that the lists use for the
        // same mark.
        QCOMPARE(ask("ГАК_Оценка"), QVariant("отлично"));
        // A stored "0" is a real choice, the first one, and must not be taken for a blank value.
        QCOMPARE(ask("Вступительные_испытания"), QVariant("сдал"));
        // Checked before the next line, which is meant to fail and adds the first message.
        QCOMPARE(prompter.messages(), QStringList());
        QCOMPARE(ask("vkr_mark"), QVariant(""));          // nothing chosen: fails
        QCOMPARE(prompter.messages().size(), 1);
    }

    // A card stored before the office remembered its dative prints the office's form: the
    // name parts and the whole dative of the graduates' rows.
    void officeDativeIsPrinted()
    {
        const TSettings stored = PrintFixture::card({{"FIOEdit", "Кравец Олег Петрович"},
                                                     {"DFIOEdit", "Кравецу Олегу Петровичу"},
                                                     {"SexBox", "М"}});
        setUp({}, stored);
        // With no entry in the office's dictionary the dative stored in the card is printed as it
        // is.
        QCOMPARE(ask("Фамилия"), QVariant("Кравецу"));
        DativeDictionary::office().setEntries({{NamePart::Surname, "Кравец", Sex::Male, "Кравцу"}});
        // A new card object reads the same stored card again, this time with the office's entry in
        // force.
        setUp({}, stored);
        // The entry covers the surname alone: "Кравецу" becomes "Кравцу", and the first name still
        // comes from the stored dative.
        QCOMPARE(ask("Фамилия"), QVariant("Кравцу"));
        QCOMPARE(ask("Имя"), QVariant("Олегу"));

        QTemporaryDir dir;
        const QString path = dir.filePath("группа.db3");
        QVERIFY(QFile::copy(GRADIX_BIN_DIR "/template.db3", path));
        // A copied file takes over the permissions of its source, so a read-only template would
        // give a copy that cannot be opened for writing.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            // The inner block closes the database before the temporary directory is removed; on
            // Windows an open file could not be deleted.
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
            TGradixZQuery q(db);
            // Two graduates share the surname but not the sex, since the dictionary entry is for
            // men.
            for (const char *sex : {"М", "Ж"})
                q.exec("insert into students (FIO, dat_FIO, sex, birth_date, diplom_sn, diplom_work, gak, dok_pred,"
                       " dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num)"
                       " values (?, ?, ?, '2000-01-01', '', '', '', '', '', '', '', '', '', '', '', '')",
                       {QString(sex) == "М" ? "Кравец Олег Петрович" : "Кравец Ольга Петровна",
                        QString(sex) == "М" ? "Кравецу Олегу Петровичу" : "Кравец Ольге Петровне", sex});
            StudentsRowSource rows;
            // Ordering by id keeps the order of insertion, so row 0 is the man and row 1 the
            // woman.
            rows.load(q, "select * from students order by id");
            QCOMPARE(rows.rowCount(), 2);
            // The table holds "Кравецу Олегу Петровичу"; the surname is replaced while the rows
            // are read.
            QCOMPARE(rows.value("dat_FIO"), QVariant("Кравцу Олегу Петровичу"));
            rows.setCurrentRow(1);
            // The woman's surname does not match the entry for men and stays as stored.
            QCOMPARE(rows.value("dat_FIO"), QVariant("Кравец Ольге Петровне"));
        }
        // office() is shared by the whole process, so the entry is removed for the tests that
        // follow.
        DativeDictionary::office().setEntries({});
    }

    void nothingChosenIsEmpty()
    {
        // No choice for this mark, and no entrance tests value at all, are ordinary states: both
        // print empty without a message.
        setUp({}, PrintFixture::card({{"GAKBallEdit", "-1"}}));
        QCOMPARE(ask("ГАК_Оценка"), QVariant(""));
        QCOMPARE(ask("Вступительные_испытания"), QVariant(""));
        QCOMPARE(prompter.messages(), QStringList());
    }

    void numberedValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("expected");
        // The number at the end picks the entry, and the underscores of the stored name print as
        // spaces.
        QTest::newRow("discipline 2") << "Дисциплина_назв_2" << QVariant("Физика и химия");
        // Asking beyond the count is no fault, because a layout may have more lines than the
        // graduate has disciplines.
        QTest::newRow("discipline 3 of 2") << "Дисциплина_назв_3" << QVariant("");
        // "Дисциплина_назв" is 15 characters long and the number is read from character 17 on, so
        // "X" in the place of the underscore still leads to discipline 1.
        QTest::newRow("character 16 not examined") << "Дисциплина_назвX1" << QVariant("История");
        // Entries count from 1, so 0 names none of them and gives an empty text, as does a suffix
        // that is not a number.
        QTest::newRow("discipline 0") << "Дисциплина_назв_0" << QVariant("");
        QTest::newRow("not a number") << "Дисциплина_назв_x" << QVariant("");
        QTest::newRow("mark 1") << "Дисциплина_оценка_1" << QVariant("отлично");
        // Discipline 2 has no mark stored, which prints empty here without a message.
        QTest::newRow("mark without code") << "Дисциплина_оценка_2" << QVariant("");
        QTest::newRow("note 1") << "Доп_сведения_1" << QVariant("Переведен с курса");
        QTest::newRow("note 2 of 1") << "Доп_сведения_2" << QVariant("");
    }
    void numberedValues()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, expected);
        setUp({}, PrintFixture::card({{"DiscCount", "2"},
                                      {"Disc_1_1", "История"},
                                      {"Disc_1_5", "5"},
                                      {"Disc_2_1", "Физика_и_химия"},
                                      {"PrimCount", "1"},
                                      {"Prim_1_1", "Переведен с курса"}}));
        QCOMPARE(ask(name), expected);
        QCOMPARE(prompter.messages(), QStringList());
    }

    void listValues()
    {
        // Character 13, the carriage return, ends each line of the "_stolb" values, the last line
        // included.
        const QChar cr(13);
        setUp({}, PrintFixture::card({{"KursCount", "3"},
                                      {"Kurs_1_1", "Name1"},
                                      {"Kurs_1_2", "5"},
                                      {"kurs_2_1", "Name2"},   // the loader's lower-case prefix
                                      {"kurs_2_2", "4"},
                                      {"Kurs_3_1", "Name3"},
                                      {"Kurs_3_2", "6"},
                                      {"DiscCount", "2"},
                                      {"Disc_1_1", "Name1"},
                                      {"Disc_1_5", "5"},
                                      {"Disc_2_1", "Name2"},
                                      {"GosCount", "0"}}));
        QCOMPARE(ask("kurs_stolb"),
                 QVariant(QString("Name1, отлично") + cr + "Name2, хорошо" + cr + "Name3, зачтено" + cr));
        // The "_str" form holds the same entries with a space after each one, so it ends with a
        // space.
        QCOMPARE(ask("kurs_str"), QVariant("Name1, отлично Name2, хорошо Name3, зачтено "));
        // Entries are joined with a comma here, with none after the last. Name2 has no mark but
        // keeps the space that would come before it.
        QCOMPARE(ask("Список_дисциплин"), QVariant("Name1 отлично, Name2 "));
        QCOMPARE(ask("gos_stolb"), QVariant(""));
        // A card with no practice count at all gives the same empty text as a count of 0.
        QCOMPARE(ask("pract_str"), QVariant(""));
        // The variables already exist at this point, so the settings too are read at each request.
        f.settings.SetValue("KursOborot", "1");
        f.settings.SetValue("GosOborot", "1");
        QCOMPARE(ask("kurs_stolb"), QVariant("Приведены на обороте"));
        // The reference to the reverse side depends on the setting alone: it prints although this
        // card has no state examinations.
        QCOMPARE(ask("gos_str"), QVariant("Приведены на обороте"));
        // Any other text, such as "yes", does not switch to the reverse side; the list is printed,
        // and here it is empty.
        f.settings.SetValue("PractOborot", "yes");
        QCOMPARE(ask("pract_stolb"), QVariant(""));
        QCOMPARE(prompter.messages(), QStringList());
    }

    void listWithBadMarkFails()
    {
        setUp({{"FIO", "Петрова Анна"}}, PrintFixture::card({{"GosCount", "1"}, {"Gos_1_1", "Экзамен"}, {"Gos_1_2", "x"}}));
        // One bad mark empties the whole list instead of printing it in part.
        QCOMPARE(ask("gos_stolb"), QVariant(""));
        // The message leads to the place: the graduate, the list, the line counted from 1, the
        // name of the entry and the text found there.
        QCOMPARE(prompter.messages(), QStringList{"Петрова А.: Оценки госэкзаменов: строка 1 («Экзамен»): "
                                                  "«x» не является кодом оценки"});
        // On the reverse side the front still says so; the fault is still told.
        f.settings.SetValue("GosOborot", "1");
        QCOMPARE(ask("gos_stolb"), QVariant("Приведены на обороте"));
        // Messages add up, one for each of the two requests: the list is worked out, and its fault
        // reported, even when the front prints only the reference.
        QCOMPARE(prompter.messages().size(), 2);
    }

    void unknownNamesAreLeftAlone()
    {
        setUp({}, {});
        // An unknown name may be a variable of the layout itself, so its value must come back
        // unchanged.
        QCOMPARE(ask("Своя_переменная", QStringLiteral("из макета")), QVariant("из макета"));
        QVERIFY(!ask("фамилия").isValid());   // names compare with their case
    }

    void cardFollowsTheRecord()
    {
        f.setRows({"id"}, {{1}, {2}},
                  {PrintFixture::card({{"FIOEdit", "Первый А Б"}}), PrintFixture::card({{"FIOEdit", "Второй В Г"}})});
        // setUp() makes a single graduate, so the card and the variables are built here again over
        // two rows.
        card = std::make_unique<LoadedCard>(f.students, f.loader());
        vars = std::make_unique<ReportVariables>(
            ReportVariables::Sources{f.students, *card, f.properties, f.settings, f.marks, f.entranceTests}, prompter);
        f.loads = 0;
        QCOMPARE(ask("Фамилия_Именительный"), QVariant("Первый"));
        QCOMPARE(ask("Имя_Именительный"), QVariant("А"));
        // Two parts of the name are answered from one load; the card is kept while the record
        // stays the same.
        QCOMPARE(f.loads, 1);
        // Moving the current row is all that is needed: the next request finds that the record
        // differs and loads its card.
        f.students.setCurrentRow(1);
        QCOMPARE(ask("Фамилия_Именительный"), QVariant("Второй"));
        // This is the record id: row 1 holds id 2.
        QCOMPARE(card->loadedRecord(), 2);
        QCOMPARE(f.loads, 2);
    }
};

QTEST_GUILESS_MAIN(TestReportVariables)
#include "test_report_variables.moc"
