#include "core/JournalDate.h"

#include <QDateTime>
#include <QRegularExpression>

namespace JournalDate {
namespace {

const QString storedFormat = QStringLiteral("yyyy-MM-dd");
const QString cardFormat = QStringLiteral("dd.MM.yyyy");

// A time of day other programs write after a date.
const QString timeTail = QStringLiteral("(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?");

// A whole number of `count` digits at `from`, or -1.
int digitsAt(QStringView text, int from, int count)
{
    int n = 0;
    for (int k = from; k < from + count; ++k) {
        const char16_t c = text.at(k).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The two forms journals store, "2004-05-12" and "12.05.2004", maybe followed by a time:
// read by position, as every date of every card printed or listed comes through here and
// the pattern matching costs more than the rest of reading it. Null for other text.
QDate storedForm(QStringView t)
{
    if (t.size() < 10 || (t.size() > 10 && t.at(10) != u' ' && t.at(10) != u'T'))
        return {};
    if (t.at(4) == u'-' && t.at(7) == u'-') {
        const int year = digitsAt(t, 0, 4), month = digitsAt(t, 5, 2), day = digitsAt(t, 8, 2);
        return year >= 0 && month >= 0 && day >= 0 ? QDate(year, month, day) : QDate();
    }
    if (t.at(2) == u'.' && t.at(5) == u'.') {
        const int year = digitsAt(t, 6, 4), month = digitsAt(t, 3, 2), day = digitsAt(t, 0, 2);
        return year >= 0 && month >= 0 && day >= 0 ? QDate(year, month, day) : QDate();
    }
    return {};
}

QDate dayOf(const QRegularExpressionMatch &m, int year, int month, int day)
{
    return QDate(m.captured(year).toInt(), m.captured(month).toInt(), m.captured(day).toInt());
}

} // namespace

QDate noDate()
{
    return QDate(1900, 1, 1);
}

QDate read(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (const QDate d = storedForm(trimmed); d.isValid())
        return d;
    const QString t = trimmed.toString();
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})") + timeTail + u'$');
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4})") + timeTail + u'$');
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    QDate d;
    if (const QRegularExpressionMatch m = yearFirst.match(t); m.hasMatch())
        d = dayOf(m, 1, 2, 3);
    else if (const QRegularExpressionMatch m = dayFirst.match(t); m.hasMatch())
        d = dayOf(m, 3, 2, 1);
    else if (const QRegularExpressionMatch m = digits.match(t); m.hasMatch())
        d = dayOf(m, 3, 2, 1);
    return d.isValid() ? d : QDate();
}

QDate readValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? value.toDate() : QDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date().isValid() ? value.toDateTime().date() : QDate();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return {}; // a number in a date column is no date, whatever its digits
    default:
        return value.isNull() ? QDate() : read(QStringView(value.toString()));
    }
}

bool isNoDate(const QDate &date)
{
    return !date.isValid() || date == noDate();
}

QDate held(const QVariant &value)
{
    const QDate d = readValue(value);
    return isNoDate(d) ? QDate() : d;
}

QString toStored(const QDate &date)
{
    return date.isValid() ? date.toString(storedFormat) : QString::fromLatin1(storedNoDate);
}

QString toCard(const QDate &date)
{
    return date.isValid() ? date.toString(cardFormat) : QString::fromLatin1(cardNoDate);
}

QString storedToCard(const QString &stored)
{
    // Every text value of a card passes here; only one shaped like "2004-05-12" is a date.
    const QStringView text = QStringView(stored).trimmed();
    if (text.size() < 10 || text.at(4) != u'-')
        return stored;
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T].*)?$"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return stored;
    return m.captured(3) + u'.' + m.captured(2) + u'.' + m.captured(1);
}

} // namespace JournalDate
