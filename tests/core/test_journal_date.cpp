/*
 * Checks how JournalDate turns text and QVariant values into QDate and writes dates in the stored
 * form (2011-06-25) and the card form (25.06.2011). The table-driven tests take their rows from
 * the function of the same name ending in _data. Two results stand for a missing date: an invalid
 * QDate for text that cannot be read, and the no-date day 1900-01-01, which is a valid QDate and
 * so has to be recognised by isNoDate(). Both are written out the same way.
 */
#include "core/JournalDate.h"

#include <QDateTime>
#include <QtTest>

// Every form a date reaches the program in, read into QDate and written back.
class TestJournalDate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void values_data();
    void values();
    void writing();
    void storedToCard_data();
    void storedToCard();
};

void TestJournalDate::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    // Kept apart from the date column because 1900-01-01 is a valid date that still means "no
    // date".
    QTest::addColumn<bool>("noDate");
    const QDate june(2011, 6, 25);
    QTest::newRow("stored") << "2011-06-25" << june << false;
    QTest::newRow("stored with a time") << "2011-06-25 00:00:00" << june << false;
    QTest::newRow("stored with a T and milliseconds") << "2011-06-25T10:30:00.000" << june << false;
    QTest::newRow("stored with one-digit month") << "2011-6-25" << june << false;
    QTest::newRow("card") << "25.06.2011" << june << false;
    QTest::newRow("card with blanks around") << "  25.06.2011 " << june << false;
    QTest::newRow("card with a time") << "25.06.2011 12:00" << june << false;
    QTest::newRow("typed one-digit day and month") << "5.6.2011" << QDate(2011, 6, 5) << false;
    // Eight digits are taken as day, month and year: 25, 06, 2011.
    QTest::newRow("typed without dots") << "25062011" << june << false;
    QTest::newRow("pasted with dashes") << "25-06-2011" << june << false;
    QTest::newRow("pasted with slashes") << "25/06/2011" << june << false;
    QTest::newRow("leap day") << "29.02.2012" << QDate(2012, 2, 29) << false;
    // read() returns the day itself here, not an invalid date; isNoDate() tells what it means.
    QTest::newRow("no-date day stored") << "1900-01-01" << QDate(1900, 1, 1) << true;
    QTest::newRow("no-date day in a card") << "01.01.1900" << QDate(1900, 1, 1) << true;
    QTest::newRow("empty") << "" << QDate() << true;
    QTest::newRow("blank") << "   " << QDate() << true;
    QTest::newRow("zeros") << "00.00.0000" << QDate() << true;
    QTest::newRow("stored zeros") << "0000-00-00" << QDate() << true;
    // A day the calendar lacks is dropped, not moved on to 1 March.
    QTest::newRow("29.02 of a common year") << "29.02.2011" << QDate() << true;
    QTest::newRow("stored 29.02 of a common year") << "2011-02-29" << QDate() << true;
    // 1900 divides by 100 but not by 400, so its February has 28 days.
    QTest::newRow("29.02.1900 (no leap year)") << "29.02.1900" << QDate() << true;
    QTest::newRow("month 13") << "01.13.2011" << QDate() << true;
    // The century is not guessed.
    QTest::newRow("two-digit year") << "25.06.11" << QDate() << true;
    QTest::newRow("words") << "вчера" << QDate() << true;
    QTest::newRow("short") << "1.2" << QDate() << true;
    // A time may follow the date, as in the rows above, but other text makes the whole value
    // unreadable.
    QTest::newRow("stored with other text after") << "2011-06-25xyz" << QDate() << true;
    // The second character is the letter O, not a zero.
    QTest::newRow("letters in the digits") << "2O11-06-25" << QDate() << true;
    // These are digits to Unicode, so a check such as QChar::isDigit() would let them through;
    // just 0 to 9 count.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٢٥.٠٦.٢٠١١") << QDate() << true;
}

void TestJournalDate::read()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(bool, noDate);
    const QDate d = JournalDate::read(text);
    QCOMPARE(d, date);
    QCOMPARE(JournalDate::isNoDate(d), noDate);
    // held() gives an invalid QDate for both kinds of missing date. For "01.01.1900" read()
    // returns that day, while held() returns QDate().
    QCOMPARE(JournalDate::held(text), noDate ? QDate() : date);
    // Missing dates are left out because they do not survive the round trip: an invalid QDate is
    // written as the no-date day and comes back as a valid one.
    if (!noDate) {
        // And back: each written form reads as the same day.
        QCOMPARE(JournalDate::read(JournalDate::toStored(d)), d);
        QCOMPARE(JournalDate::read(JournalDate::toCard(d)), d);
    }
}

void TestJournalDate::values_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDate>("date");
    QTest::newRow("date") << QVariant(QDate(2004, 5, 12)) << QDate(2004, 5, 12);
    // The time of day is dropped.
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2004, 5, 12), QTime(13, 0))) << QDate(2004, 5, 12);
    QTest::newRow("invalid date") << QVariant(QDate(2011, 2, 29)) << QDate();
    QTest::newRow("text") << QVariant("2004-05-12") << QDate(2004, 5, 12);
    // A null that still has the type QString, unlike the next row, which has no type at all.
    QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::QString)) << QDate();
    QTest::newRow("no value") << QVariant() << QDate();
    // Not read as 12 May 2004, though its digits could be taken that way: numbers are no dates.
    QTest::newRow("number") << QVariant(20040512) << QDate();
}

void TestJournalDate::values()
{
    QFETCH(QVariant, value);
    QFETCH(QDate, date);
    QCOMPARE(JournalDate::readValue(value), date);
}

void TestJournalDate::writing()
{
    QCOMPARE(JournalDate::toStored(QDate(2011, 6, 5)), QString("2011-06-05"));
    QCOMPARE(JournalDate::toCard(QDate(2011, 6, 5)), QString("05.06.2011"));
    // The year is padded to four digits, so 987 becomes 0987 and the card form keeps its width.
    QCOMPARE(JournalDate::toCard(QDate(987, 6, 5)), QString("05.06.0987"));
    // One spelling of "no date" in each form, and it reads back as the no-date day.
    QCOMPARE(JournalDate::toStored(QDate()), QString(JournalDate::storedNoDate));
    QCOMPARE(JournalDate::toCard(QDate()), QString(JournalDate::cardNoDate));
    QCOMPARE(JournalDate::toStored(JournalDate::noDate()), QString(JournalDate::storedNoDate));
    QCOMPARE(JournalDate::toCard(JournalDate::noDate()), QString(JournalDate::cardNoDate));
    // With the checks above this closes the circle: an invalid date, once written and read, is
    // noDate() from then on.
    QCOMPARE(JournalDate::read(QString(JournalDate::storedNoDate)), JournalDate::noDate());
    QCOMPARE(JournalDate::read(QString(JournalDate::cardNoDate)), JournalDate::noDate());
}

// The function gets the text of columns that hold no dates as well, so it may change just what is
// in the stored form and must hand back the rest untouched.
void TestJournalDate::storedToCard_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("card");
    QTest::newRow("stored date") << "2011-06-25" << "25.06.2011";
    QTest::newRow("with a time") << "2011-06-25 00:00:00" << "25.06.2011";
    // The no-date day is converted like any other date and does not become an empty field.
    QTest::newRow("no-date day") << "1900-01-01" << "01.01.1900";
    QTest::newRow("card form stays") << "25.06.2011" << "25.06.2011";
    QTest::newRow("text of a text column stays") << "Иванов" << "Иванов";
    // A bare year is not completed to a date.
    QTest::newRow("number stays") << "2011" << "2011";
    QTest::newRow("empty stays") << "" << "";
}

void TestJournalDate::storedToCard()
{
    QFETCH(QString, stored);
    QFETCH(QString, card);
    QCOMPARE(JournalDate::storedToCard(stored), card);
}

QTEST_GUILESS_MAIN(TestJournalDate)
#include "test_journal_date.moc"
