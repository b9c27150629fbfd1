/*
 * Turns typed date text into a QDate or into the text of a record's date column. read() cuts off a
 * time of day, tries three whole-text patterns in turn, then checks the calendar and a range of
 * years; forRecord() builds on it, and problem() words a refusal. The compiled patterns and the
 * month list are shared by the calls.
 */
#include "exchange/ParseImportDate.h"
#include "core/JournalDate.h"

#include <QRegularExpression>
#include <QStringList>

namespace ImportDate {

namespace {

int monthByName(const QString &text)
{
    static const QStringList names{"января", "февраля", "марта", "апреля", "мая", "июня",
                                   "июля", "августа", "сентября", "октября", "ноября", "декабря"};
    // indexOf() gives -1 for an unknown word, so the result is 0, a month that QDate::isValid()
    // refuses.
    return int(names.indexOf(text.toLower())) + 1;
}

int fullYear(const QString &digits)
{
    const int y = digits.toInt();
    // "49" gives 2049 and "50" gives 1950.
    if (digits.size() == 2)
        return y + (y >= 50 ? 1900 : 2000);
    return y;
}

// The text without a time of day after the date.
QString withoutTime(const QString &text)
{
    static const QRegularExpression time(QStringLiteral("^(.*\\S)(?:\\s+|T)\\d{1,2}:\\d{2}(?::\\d{2}(?:[.,]\\d+)?)?$"));
    const auto m = time.match(text);
    return m.hasMatch() ? m.captured(1) : text;
}

} // namespace

bool read(const QString &text, QDate &date)
{
    // Cleared first, so a refusal and a blank text both leave the caller a null date.
    date = QDate();
    const QString t = withoutTime(text.trimmed());
    if (t.isEmpty())
        return true;

    // \2 demands the same separator twice: "5/6/49" matches, "5/6.49" does not.
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,2})\\s*([./:-])\\s*(\\d{1,2})\\s*\\2\\s*(\\d{4}|\\d{2})$"));
    static const QRegularExpression named(
        QStringLiteral("^(\\d{1,2})\\s+(\\w+)\\s+(\\d{4}|\\d{2})(?:\\s*г\\.?)?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));

    int d = 0, m = 0, y = 0;
    if (const auto a = numeric.match(t); a.hasMatch()) {
        d = a.captured(1).toInt(), m = a.captured(3).toInt(), y = fullYear(a.captured(4));
    } else if (const auto b = named.match(t); b.hasMatch()) {
        d = b.captured(1).toInt(), m = monthByName(b.captured(2)), y = fullYear(b.captured(3));
    } else if (const auto c = iso.match(t); c.hasMatch()) {
        y = c.captured(1).toInt(), m = c.captured(2).toInt(), d = c.captured(3).toInt();
    } else {
        return false;
    }
    // Year 0, the years before the calendar reform and those after 2100 are no dates of a
    // graduate's life (nor of a document issued to one).
    if (y < 1000 || y > 2100 || !QDate::isValid(y, m, d))
        return false;
    date = QDate(y, m, d);
    return true;
}

QString forRecord(const QString &text)
{
    QDate date;
    // read() is also true for a blank text, hence the second test.
    return read(text, date) && date.isValid() ? JournalDate::toCard(date) : QString();
}

QString problem(const QString &text)
{
    return QStringLiteral("«%1» не является датой (ожидается дата календаря, например 25.06.2011)").arg(text.trimmed());
}

} // namespace ImportDate
