#pragma once

#include <QDate>
#include <QString>

// Russian wording of dates, page counts, unit words and marks as the documents state
// them. Pure functions: nothing here reads settings or the journal.
namespace RussianWording {

// The month in the genitive ("января" ... "декабря"); empty outside 1 to 12.
QString GenitiveMonth(int month);

// A count in words in the feminine accusative, as a count of pages is written:
// "одну", "две", ..., "двадцать одну", "сто две". Negative counts get "минус"
// in front; counts of a million and more are written in digits.
QString NumberInWords(int n);

// The unit word that agrees with `quantity`: kind 0 is weeks, any other kind hours.
// A fractional quantity takes the form of 2 ("недели", "часа"); the sign is ignored.
QString UnitWord(int unitKind, float quantity);

// "05 июня 2012": two-digit day, genitive month, year of at least four digits.
QString DateInWords(const QDate &date);
QString DayText(const QDate &date);        // "05"
QString MonthText(const QDate &date);      // "июня"
QString YearText(const QDate &date);       // "2012", "0998"
QString ShortYearText(const QDate &date);  // "12", "05"

// A whole number as "%.2d": at least two digits ("09", "2012", "-5" as "-5").
QString TwoDigits(int n);

struct FullNameParts {
    QString surname;
    QString firstName;
    QString patronymic;   // all that follows the first name ("Гусейн оглы")
};
// Splits "Фамилия Имя Отчество". Runs of spaces count as one; a name without a
// space has no surname and is taken whole as the first name.
FullNameParts SplitFullName(const QString &fullName);

// The text of a mark list entry without its code: "5. отлично" gives "отлично";
// an entry without a point is taken whole. Spaces are trimmed.
QString MarkText(const QString &entry);

// A number as text with every decimal comma turned into a point ("2,5" -> "2.5").
QString DecimalPoint(const QString &number);

} // namespace RussianWording
