/*
 * Pins the exact Russian text that the wording functions return, by comparing each result with a
 * literal. For the table-driven checks, Qt Test runs the slot ending in `_data` first, then calls
 * the slot of the same name once per row, which fetches its columns by the names declared there.
 * Column types and names must therefore agree between the two slots. The date and mark checks have
 * no table and compare directly. No state passes from one check to another.
 */
#include "printing/RussianWording.h"

#include <QTest>

using namespace RussianWording;

class TestRussianWording : public QObject {
    Q_OBJECT
private slots:
    // Kind 0 gives weeks and kind 1 gives hours, while the unlisted kinds 7 and -1 also fall to
    // hours. The last digit picks the form, except that 11 to 14 take the plural genitive: 21 is
    // "неделя" but 111 is "недель". A fraction takes the singular genitive, so 2.5 gives "недели"
    // and 0.5 gives "часа". The sign does not matter: -1 reads like 1.
    void unitWord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<float>("quantity");
        QTest::addColumn<QString>("word");
        const struct { int kind; float x; const char *word; } rows[] = {
            {0, 1, "неделя"}, {0, 3, "недели"}, {0, 5, "недель"}, {0, 11, "недель"}, {0, 14, "недель"},
            {0, 21, "неделя"}, {0, 22, "недели"}, {0, 100, "недель"}, {0, 101, "неделя"}, {0, 111, "недель"},
            {0, 114, "недель"}, {0, 121, "неделя"}, {0, 2.5f, "недели"}, {0, 0, "недель"}, {0, 20, "недель"},
            {1, 1, "час"}, {1, 2, "часа"}, {1, 12, "часов"}, {1, 36, "часов"}, {1, 0.5f, "часа"},
            {7, 1, "час"}, {-1, 24, "часа"}, {0, -1, "неделя"},
        };
        // `%g` prints 2.5 and 100 without trailing zeros, which keeps row names short and
        // distinct.
        for (const auto &r : rows)
            QTest::addRow("kind %d, %g", r.kind, double(r.x)) << r.kind << r.x << QString::fromUtf8(r.word);
    }
    void unitWord()
    {
        QFETCH(int, kind);
        QFETCH(float, quantity);
        QFETCH(QString, word);
        QCOMPARE(UnitWord(kind, quantity), word);
    }

    // The last one is feminine accusative ("одну"), while the thousands before it stay nominative
    // ("одна тысяча"). 2001 shows both parts together: "две тысячи" and then "одну".
    void numberInWords_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("words");
        const struct { int n; const char *words; } rows[] = {
            {0, "ноль"}, {1, "одну"}, {2, "две"}, {7, "семь"}, {11, "одиннадцать"}, {19, "девятнадцать"},
            {20, "двадцать"}, {21, "двадцать одну"}, {32, "тридцать две"}, {40, "сорок"}, {99, "девяносто девять"},
            {100, "сто"}, {102, "сто две"}, {215, "двести пятнадцать"}, {1000, "одна тысяча"},
            {2001, "две тысячи одну"}, {11000, "одиннадцать тысяч"}, {-3, "минус три"},
        };
        for (const auto &r : rows)
            QTest::addRow("%d", r.n) << r.n << QString::fromUtf8(r.words);
    }
    void numberInWords()
    {
        QFETCH(int, n);
        QFETCH(QString, words);
        QCOMPARE(NumberInWords(n), words);
    }

    void dates()
    {
        QCOMPARE(DateInWords(QDate(2012, 6, 5)), QStringLiteral("05 июня 2012"));
        // The year is padded to four digits, so 998 becomes "0998".
        QCOMPARE(DateInWords(QDate(998, 1, 1)), QStringLiteral("01 января 0998"));
        QCOMPARE(DayText(QDate(2012, 9, 1)), QStringLiteral("01"));
        QCOMPARE(MonthText(QDate(2012, 9, 1)), QStringLiteral("сентября"));
        QCOMPARE(YearText(QDate(2012, 9, 1)), QStringLiteral("2012"));
        QCOMPARE(ShortYearText(QDate(2012, 9, 1)), QStringLiteral("12"));
        // The short year keeps its leading zero: 2005 gives "05", not "5".
        QCOMPARE(ShortYearText(QDate(2005, 9, 1)), QStringLiteral("05"));
        const char *const months[] = {"января", "февраля", "марта", "апреля", "мая", "июня",
                                      "июля", "августа", "сентября", "октября", "ноября", "декабря"};
        // Months count from 1 and the array from 0, hence `m - 1`.
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(GenitiveMonth(m), QString::fromUtf8(months[m - 1]));
        // Numbers on either side of 1 to 12 give an empty string instead of reading past the month
        // names.
        QCOMPARE(GenitiveMonth(0), QString());
        QCOMPARE(GenitiveMonth(13), QString());
    }

    void splitFullName_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("two spaces after the surname")
            << QStringLiteral("Иванову  Ивану Петровичу") << QStringList{"Иванову", "Ивану", "Петровичу"};
        // Everything after the second word belongs to the patronymic, so "Гусейн оглы" stays in
        // one piece.
        QTest::newRow("patronymic of two words")
            << QStringLiteral("Мамедову Али Гусейн оглы") << QStringList{"Мамедову", "Али", "Гусейн оглы"};
        QTest::newRow("no patronymic") << QStringLiteral("Петров Иван") << QStringList{"Петров", "Иван", ""};
        // A single word lands in the first name, not in the surname.
        QTest::newRow("one word") << QStringLiteral("Петров") << QStringList{"", "Петров", ""};
        QTest::newRow("empty") << QString() << QStringList{"", "", ""};
        QTest::newRow("runs of spaces everywhere")
            << QStringLiteral("Сидорова   Анна   Павловна") << QStringList{"Сидорова", "Анна", "Павловна"};
    }
    void splitFullName()
    {
        QFETCH(QString, fullName);
        QFETCH(QStringList, parts);
        const FullNameParts p = SplitFullName(fullName);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        QCOMPARE((QStringList{p.surname, p.firstName, p.patronymic}), parts);
    }

    void markTextAndDecimalPoint()
    {
        QCOMPARE(MarkText(QStringLiteral("9. освобожден")), QStringLiteral("освобожден"));
        QCOMPARE(MarkText(QStringLiteral("зачтено")), QStringLiteral("зачтено"));
        // Only the leading number and the outer spaces go; the full stop that ends the sentence
        // stays.
        QCOMPARE(MarkText(QStringLiteral("7. не выполнял(а). ")), QStringLiteral("не выполнял(а)."));
        QCOMPARE(DecimalPoint(QStringLiteral("2,5")), QStringLiteral("2.5"));
        QCOMPARE(DecimalPoint(QStringLiteral("3")), QStringLiteral("3"));
    }
};

QTEST_GUILESS_MAIN(TestRussianWording)
#include "test_russian_wording.moc"
