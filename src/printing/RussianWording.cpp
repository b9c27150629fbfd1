/*
 * Turns numbers, dates, names and mark entries into the Russian text that documents print. Numbers
 * below a million are split into thousands and the rest, both worded by one helper, with the noun
 * for thousands agreed separately. The full date is joined from the day, month and year functions,
 * so a change to one of them shows there too. No state is kept between calls.
 */
#include "printing/RussianWording.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace RussianWording {

namespace {

const char *const months[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                              "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

// 0 to 19 in the feminine accusative ("одну", "две").
const char *const units[] = {"ноль",       "одну",         "две",          "три",          "четыре",
                             "пять",       "шесть",        "семь",         "восемь",       "девять",
                             "десять",     "одиннадцать",  "двенадцать",   "тринадцать",   "четырнадцать",
                             "пятнадцать", "шестнадцать",  "семнадцать",   "восемнадцать", "девятнадцать"};
const char *const tens[] = {"", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят",
                            "восемьдесят", "девяносто"};
const char *const hundreds[] = {"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот",
                                "восемьсот", "девятьсот"};
// Thousands take the feminine too: "одна тысяча", "две тысячи".
const char *const thousandUnits[] = {"", "одна", "две"};

// 1 to 999 in words; `thousands` gives the nominative feminine of 1 and 2.
QStringList triadWords(int n, bool thousands)
{
    QStringList words;
    if (n >= 100)
        words << QString::fromUtf8(hundreds[n / 100]);
    n %= 100;
    // 10 to 19 are single words in `units`, so `tens` serves only from 20 up and its first two
    // entries just keep the index aligned. 119 gives "сто", "девятнадцать"; 345 gives "триста",
    // "сорок", "пять".
    if (n >= 20) {
        words << QString::fromUtf8(tens[n / 10]);
        n %= 10;
    }
    // Zero adds nothing here, otherwise 120 would end in "ноль".
    if (n > 0)
        words << QString::fromUtf8(thousands && n <= 2 ? thousandUnits[n] : units[n]);
    return words;
}

QString thousandWord(int n)
{
    const int lastTwo = n % 100;
    const int last = n % 10;
    // Must come before the tests of the last digit: 12 takes "тысяч" although it ends in 2, while
    // 22 takes "тысячи".
    if (lastTwo >= 11 && lastTwo <= 14)
        return QStringLiteral("тысяч");
    if (last == 1)
        return QStringLiteral("тысяча");
    if (last >= 2 && last <= 4)
        return QStringLiteral("тысячи");
    return QStringLiteral("тысяч");
}

} // namespace

QString GenitiveMonth(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf8(months[month - 1]);
}

QString NumberInWords(int n)
{
    // The smallest int has no positive counterpart, so negating it would overflow; it is given in
    // digits instead.
    if (n < 0)
        return n == std::numeric_limits<int>::min() ? QString::number(n)
                                                    : QStringLiteral("минус ") + NumberInWords(-n);
    if (n < 20)
        return QString::fromUtf8(units[n]);
    if (n >= 1000000)
        return QString::number(n);
    QStringList words;
    // 21002 becomes "двадцать одна тысяча" from 21, then "две" from the remaining 2. A remainder
    // of zero adds no words, so 5000 is just "пять тысяч".
    if (n >= 1000) {
        words << triadWords(n / 1000, true) << thousandWord(n / 1000);
        n %= 1000;
    }
    if (n > 0)
        words << triadWords(n, false);
    return words.join(QLatin1Char(' '));
}

QString UnitWord(int unitKind, float quantity)
{
    // Indexed by 0 to 5, where 5 stands for every count from 5 to 19.
    static const char *const weeks[] = {"недель", "неделя", "недели", "недели", "недели", "недель"};
    static const char *const hours[] = {"часов", "час", "часа", "часа", "часа", "часов"};
    // Stays 2 when the quantity has a fraction, which selects "недели" or "часа".
    int n = 2;
    const float whole = std::trunc(quantity);
    if (quantity == whole) {
        // Large values are only worded by their last two digits.
        n = int(std::fmod(std::fabs(double(whole)), 100.0));
        // 11 to 19 are kept whole so that they reach index 5; larger remainders go by their last
        // digit. 112 leaves 12 and gives "недель", 121 leaves 21, then 1, and gives "неделя".
        if (n >= 20)
            n %= 10;
    }
    const int index = n < 5 ? n : 5;
    return QString::fromUtf8(unitKind == 0 ? weeks[index] : hours[index]);
}

QString TwoDigits(int n)
{
    // The minus is put on after padding, so -5 gives "-05". Widening to 64 bits first lets the
    // smallest int be negated too.
    return n < 0 ? QStringLiteral("-") + QString::number(-qint64(n)).rightJustified(2, QLatin1Char('0'))
                 : QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString DayText(const QDate &date)
{
    return TwoDigits(date.day());
}

QString MonthText(const QDate &date)
{
    return GenitiveMonth(date.month());
}

QString YearText(const QDate &date)
{
    return QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
}

QString ShortYearText(const QDate &date)
{
    return TwoDigits(date.year() % 100);
}

QString DateInWords(const QDate &date)
{
    return DayText(date) + QLatin1Char(' ') + MonthText(date) + QLatin1Char(' ') + YearText(date);
}

FullNameParts SplitFullName(const QString &fullName)
{
    QString s;
    s.reserve(fullName.size());
    for (qsizetype i = 0; i < fullName.size(); ++i) {
        // Skips a space that another space follows, so the last one of each run remains as the
        // separator.
        if (fullName[i] == QLatin1Char(' ') && i + 1 < fullName.size() && fullName[i + 1] == QLatin1Char(' '))
            continue;
        s += fullName[i];
    }
    FullNameParts parts;
    const qsizetype p = s.indexOf(QLatin1Char(' '));
    if (p >= 0) {
        parts.surname = s.left(p);
        s.remove(0, p + 1);
    }
    qsizetype q = s.indexOf(QLatin1Char(' '));
    // With no further space the rest is all first name; the removal below then empties `s` and the
    // patronymic stays empty.
    if (q < 0)
        q = s.size();
    parts.firstName = s.left(q);
    s.remove(0, q + 1);
    parts.patronymic = s;
    return parts;
}

QString MarkText(const QString &entry)
{
    // Only the first point separates the code, so later points remain in the text.
    const qsizetype point = entry.indexOf(QLatin1Char('.'));
    return (point < 0 ? entry : entry.mid(point + 1)).trimmed();
}

QString DecimalPoint(const QString &number)
{
    QString s = number;
    return s.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace RussianWording
