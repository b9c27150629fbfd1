#include "exchange/ParseImportDate.h"

#include <QStringList>
#include <optional>

namespace {

std::optional<int> wholeNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

std::optional<int> month(const QString &text)
{
    static const QStringList names{"января", "февраля", "марта", "апреля", "мая", "июня",
                                   "июля", "августа", "сентября", "октября", "ноября", "декабря"};
    const qsizetype index = names.indexOf(text.toLower());
    if (index >= 0)
        return int(index) + 1;
    return wholeNumber(text);
}

std::optional<int> year(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return wholeNumber(digits);
}

struct Attempt {
    std::optional<int> day, month, year;
    bool complete() const { return day && month && year; }
};

// Day before the first separator, month up to the second, year the rest; a separator
// that does not occur leaves the part before it empty and removes nothing.
Attempt attempt(const QString &text, QChar separator)
{
    QString rest = text, dayPart, monthPart;
    qsizetype at = rest.indexOf(separator);
    if (at >= 0) {
        dayPart = rest.left(at).trimmed();
        rest = rest.mid(at + 1);
    }
    at = rest.indexOf(separator);
    if (at >= 0) {
        monthPart = rest.left(at).trimmed();
        rest = rest.mid(at + 1);
    }
    const QString yearPart = rest.trimmed();

    // A day, month or year outside the calendar counts as unread: the record writer takes
    // them from fixed places of the result, which a three-digit month would shift.
    Attempt a;
    a.month = month(monthPart);
    if (!a.month || *a.month < 1 || *a.month > 12)
        return Attempt();
    a.day = wholeNumber(dayPart);
    if (!a.day || *a.day < 1 || *a.day > 31) {
        a.day.reset();
        return a;
    }
    a.year = year(yearPart);
    if (a.year && *a.year > 9999)
        a.year.reset();
    return a;
}

} // namespace

QString ParseImportDate(const QString &text)
{
    Attempt last;
    for (QChar separator : {u' ', u':', u'-', u'.', u'/'}) {
        last = attempt(text, separator);
        if (last.complete())
            break;
    }
    if (!last.year)
        return QStringLiteral("01-01-1900");
    int y = *last.year;
    if (y < 100)
        y += y >= 50 ? 1900 : 2000;
    return QString::asprintf("%.2d-%.2d-%.4d", last.day.value_or(1), last.month.value_or(1), y);
}
