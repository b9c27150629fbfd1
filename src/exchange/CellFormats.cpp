#include "exchange/CellFormats.h"
#include "core/JournalDate.h"

#include <QDateTime>
#include <cmath>

namespace CellFormats {

QString number(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', u',');
    return text;
}

QString date(const QDate &date)
{
    return date.isValid() ? JournalDate::toCard(date) : QString();
}

QString isoDateTime(const QString &iso)
{
    const QDate d = JournalDate::read(QStringView(iso).left(10));
    if (!d.isValid())
        return iso;
    return iso.size() > 10 ? date(d) + iso.mid(10) : date(d);
}

QString columnLetters(int column)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

int columnNumber(QStringView reference)
{
    int column = 0;
    for (QChar ch : reference) {
        const QChar up = ch.toUpper();
        if (up < u'A' || up > u'Z')
            break;
        column = column * 26 + (up.unicode() - u'A' + 1);
        if (column > 1 << 20)
            return 0;
    }
    return column;
}

} // namespace CellFormats
