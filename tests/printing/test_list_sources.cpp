/*
 * Checks the lists that the data bands of a report walk through. A card keeps its lists as flat
 * named values, such as Kurs_2_1 for field 1 of course work 2, and ListSources turns them into
 * data sets with a cursor and named fields. setUp() stores one graduate's card, loads it and
 * builds the lists over it; column() and at() then move the cursor as a band would. Totals are
 * asked for through getValue() or as fields of a row.
 */
#include "PrintFixture.h"

#include "printing/ListSources.h"

#include <QTest>

using S = ListSources;

class TestListSources : public QObject {
    Q_OBJECT

    PrintFixture f;
    // Declared before the lists, which are built on it, so it is destroyed after them.
    std::unique_ptr<LoadedCard> card;
    std::unique_ptr<ListSources> lists;

    // Starts a test over with one graduate. In practUnits "0" stands for weeks and "1" for hours,
    // as practices() shows.
    void setUp(const TSettings &cardList, const QString &practUnits = "0")
    {
        f.setRows({"id"}, {{1}}, {cardList});
        // The fixture lives as long as the test class, so properties set by an earlier test would
        // otherwise remain.
        f.properties.Clear();
        f.properties.SetValue("pract_units", practUnits);
        card = std::make_unique<LoadedCard>(f.students, f.loader());
        // Takes the record id, which is 1 in the row set above, and not the row index 0.
        card->load(1);
        lists = std::make_unique<ListSources>(*card, f.properties, f.marks);
    }
    // Runs a source as a data band does: the values of `field` for every row.
    QVariantList column(S::Source source, const QString &field)
    {
        QVariantList values;
        UserDataSet &set = lists->dataSet(source);
        // first() must already leave an empty list at its end, or the loop would read a row that
        // does not exist.
        for (set.first(); !set.eof(); set.next())
            values << set.value(field);
        return values;
    }
    QVariant at(S::Source source, int row, const QString &field)
    {
        // Rows count from 1: row 1 takes no step after first(), row 2 takes one. The end is not
        // checked, so the row asked for must exist.
        UserDataSet &set = lists->dataSet(source);
        set.first();
        for (int i = 1; i < row; ++i)
            set.next();
        return set.value(field);
    }

private slots:
    void disciplines()
    {
        // The numbers after the entry are the fields: 1 the name, 2 the credits, 3 the hours, 5
        // the mark. Entries 2 to 4 hold text in place of numbers, a blank mark and a code of 12.
        setUp(PrintFixture::card({{"DiscCount", "4"},
                                  {"Disc_1_1", "История"}, {"Disc_1_2", "2,5"}, {"Disc_1_3", "72"}, {"Disc_1_5", "5"},
                                  {"Disc_2_1", "Физика"}, {"Disc_2_2", "x"}, {"Disc_2_3", "много"}, {"Disc_2_5", "2"},
                                  {"Disc_3_1", "Химия"}, {"Disc_3_5", ""},
                                  {"Disc_4_1", "Право"}, {"Disc_4_5", "12"}}));
        QCOMPARE(column(S::Disciplines, "Название_дисциплины_номер"),
                 (QVariantList{"1. История", "2. Физика", "3. Химия", "4. Право"}));
        // The results differ in type: codes 5 and 2 give text, empty for 2, while the blank mark
        // and code 12 give the number 0.
        QCOMPARE(column(S::Disciplines, "Оценка"), (QVariantList{"отлично", "", 0, 0}));
        // The decimal comma is accepted: "2,5" becomes 2.5.
        QCOMPARE(at(S::Disciplines, 1, "Зачетные_единицы"), QVariant(2.5));
        QVERIFY(!at(S::Disciplines, 2, "Зачетные_единицы").isValid());   // unset: prints empty
        // Unlike the credits, hours that are missing or not a number become 0 and not an unset
        // value.
        QCOMPARE(column(S::Disciplines, "Часов_всего"), (QVariantList{72, 0, 0, 0}));
        QVERIFY(!at(S::Disciplines, 1, "Неизвестное_поле").isValid());
        // The card has no optional disciplines, so that source has no rows; it does not fall back
        // to the main list.
        QVERIFY(column(S::OptionalDisciplines, "Название_дисциплины").isEmpty());
    }

    // The examinations of the state final attestation: the card's own examination (when
    // it names one, with the mark chosen by position) before the state examinations' list.
    void attestationExams_data()
    {
        QTest::addColumn<TSettings>("cardList");
        QTest::addColumn<QVariantList>("names");
        QTest::addColumn<QVariantList>("marks");
        const TSettings exams = PrintFixture::card({{"GosCount", "2"}, {"Gos_1_1", "Экзамен по специальности"},
                                                    {"Gos_1_2", "5"}, {"Gos_2_1", "Защита ВКР"}, {"Gos_2_2", "4"},
                                                    {"SrokGosEdit", "216"}});
        TSettings withOwn = exams;
        // The double space is deliberate test data: the name is expected back with a single one.
        withOwn.SetValue("GakMemo", "Демонстрационный  экзамен");
        // This mark is a position in the list of marks and not a code: position 3 gives "отлично",
        // just as code "5" does for the listed examinations.
        withOwn.SetValue("GAKBallEdit", "3");
        // Position -1 means that no mark is chosen. The examination keeps its row and its mark is
        // an empty text.
        TSettings ownOnly = PrintFixture::card({{"GakMemo", "Демонстрационный экзамен"}, {"GAKBallEdit", "-1"}});
        QTest::newRow("list only") << exams << QVariantList{"Экзамен по специальности", "Защита ВКР"}
                                   << QVariantList{"отлично", "хорошо"};
        QTest::newRow("own exam first") << withOwn
                                        << QVariantList{"Демонстрационный экзамен", "Экзамен по специальности",
                                                        "Защита ВКР"}
                                        << QVariantList{"отлично", "отлично", "хорошо"};
        QTest::newRow("own exam without a mark") << ownOnly << QVariantList{"Демонстрационный экзамен"}
                                                 << QVariantList{""};
        QTest::newRow("none") << TSettings() << QVariantList() << QVariantList();
    }
    void attestationExams()
    {
        QFETCH(TSettings, cardList);
        QFETCH(QVariantList, names);
        QFETCH(QVariantList, marks);
        setUp(cardList);
        QCOMPARE(column(S::AttestationExams, "Наименование"), names);
        QCOMPARE(column(S::AttestationExams, "Оценка"), marks);
        QVariant total, hours;
        // column() has left the cursor past the last row, and the total is still available. It
        // counts the card's own examination too: one and two listed make 3.
        lists->getValue(S::AttestationExams, "Всего", total);
        QCOMPARE(total.toInt(), int(names.size()));
        // Comes straight from SrokGosEdit, 216 in the first two cases; a card without that value
        // gives 0.
        lists->getValue(S::AttestationExams, "Объем_часов", hours);
        QCOMPARE(hours.toDouble(), cardList.GetValue("SrokGosEdit").toDouble());
    }

    void emptyLists_data()
    {
        QTest::addColumn<TSettings>("cardList");
        QTest::newRow("count 0") << PrintFixture::card({{"KursCount", "0"}});
        QTest::newRow("no count") << TSettings();
        // Entry 2 has a name, but the nameless entry 1 already ends the list, so there are no rows
        // at all.
        QTest::newRow("first entry without a name") << PrintFixture::card({{"KursCount", "2"}, {"Kurs_2_1", "Б"}});
    }
    void emptyLists()
    {
        QFETCH(TSettings, cardList);
        setUp(cardList);
        QVERIFY(column(S::CourseWorks, "Наименование").isEmpty());
        QVariant total;
        lists->getValue(S::CourseWorks, "Всего", total);
        // The total is the count stored in the card and not the number of rows: the last case
        // gives 2 with no rows to print.
        QCOMPARE(total.toInt(), cardList.GetValue("KursCount").toInt());
    }

    void cursor()
    {
        setUp(PrintFixture::card({{"PrimCount", "2"}, {"Prim_1_1", "А"}, {"Prim_2_1", "Б"}}));
        lists->first(S::Notes);
        // Stepping back from the first row stays on it; the cursor does not go below 1.
        lists->prior(S::Notes);
        QCOMPARE(lists->cursor(S::Notes), 1);
        lists->next(S::Notes);
        // From row 1 the first step reaches row 2 and the second passes the last row, which is
        // what sets the end flag.
        lists->next(S::Notes);
        bool eof = false;
        lists->checkEOF(S::Notes, eof);
        QVERIFY(eof);
        lists->prior(S::Notes);
        QCOMPARE(at(S::Notes, 2, "Всего"), QVariant(2));
        // A walk starts with first(), so the earlier moves of the cursor do not shorten it.
        QCOMPARE(column(S::Notes, "Наименование"), (QVariantList{"А", "Б"}));
    }

    void practices_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("word");
        QTest::newRow("weeks") << "0" << "недели";
        QTest::newRow("hours") << "1" << "часа";
    }
    void practices()
    {
        QFETCH(QString, units);
        QFETCH(QString, word);
        // The two entries spell their prefix differently, "pract" and "Pract", and both must be
        // found. Field 2 is the credits, 3 the length, 4 the mark.
        setUp(PrintFixture::card({{"PractCount", "2"},
                                  {"pract_1_1", "Учебная"}, {"pract_1_2", "3"}, {"pract_1_3", "2"}, {"pract_1_4", "5"},
                                  {"Pract_2_1", "Преддипломная"}, {"Pract_2_2", "6"}, {"Pract_2_3", "1,5"}, {"Pract_2_4", "1"}}),
              units);
        QCOMPARE(column(S::Practices, "Продолжительность"), (QVariantList{2.0, 1.5}));
        // The word depends on the pract_units property alone, so 2 and 1.5 get the same form.
        QCOMPARE(column(S::Practices, "Ед_измерения"), (QVariantList{word, word}));
        QCOMPARE(column(S::Practices, "Оценка"), (QVariantList{"отлично", 0}));
        // The total runs over the whole list wherever the cursor stands: 2 + 1.5 = 3.5. The
        // credits below add up likewise, 3 + 6 = 9.
        QCOMPARE(at(S::Practices, 2, "Общая_продолжительность"), QVariant(3.5));
        QCOMPARE(at(S::Practices, 1, "Общая_трудоемкость"), QVariant(9.0));
        QCOMPARE(at(S::Practices, 1, "Ед_измерения_всего"), QVariant(word));
        QCOMPARE(at(S::Practices, 1, "Всего"), QVariant(2));
    }

    void examinations_data()
    {
        QTest::addColumn<QString>("srok");
        QTest::addColumn<QVariant>("duration");
        // A bare number gets the word for weeks added. A blank value, or text such as "0 недель"
        // that is not a plain number, gives an empty text.
        QTest::newRow("2 weeks") << "2" << QVariant("2 недели");
        QTest::newRow("4 weeks") << "4" << QVariant("4 недели");
        QTest::newRow("empty") << "" << QVariant("");
        QTest::newRow("text") << "0 недель" << QVariant("");
    }
    void examinations()
    {
        QFETCH(QString, srok);
        QFETCH(QVariant, duration);
        setUp(PrintFixture::card({{"GosCount", "1"}, {"Gos_1_1", "Экзамен"}, {"Gos_1_2", "5"},
                                  {"SrokGosEdit", srok}, {"ZEGosEdit", "6"}}));
        QCOMPARE(at(S::Examinations, 1, "Общая_длительность"), duration);
        QCOMPARE(at(S::Examinations, 1, "Общая_трудоемкость"), QVariant(6));
        QCOMPARE(at(S::Examinations, 1, "Оценка"), QVariant("отлично"));
    }
};

// Prints nothing and lays out no pages, so a core application object is enough.
QTEST_GUILESS_MAIN(TestListSources)
#include "test_list_sources.moc"
