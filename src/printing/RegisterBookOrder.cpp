/*
 * Sorts record indices instead of the numbers themselves, so that a caller can apply the order to
 * its records; lineNumber() gives the main sort key.
 */
#include "printing/RegisterBookOrder.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>

namespace RegisterBookOrder {

std::optional<qint64> lineNumber(const QString &registrationNumber)
{
    static const QRegularExpression lastDigits(QStringLiteral("(\\d+)\\D*$"));
    const QRegularExpressionMatch m = lastDigits.match(registrationNumber.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    // Keeping the last 15 digits makes the value fit qint64.
    const qint64 n = m.captured(1).right(15).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QList<int> order(const QStringList &registrationNumbers)
{
    QList<int> indices;
    for (int i = 0; i < registrationNumbers.size(); ++i)
        indices << i;
    QCollator collator{QLocale(QLocale::Russian)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        const QString x = registrationNumbers.at(a).trimmed(), y = registrationNumbers.at(b).trimmed();
        // A filled number goes before an empty one, and two empty ones compare as equal, as
        // stable_sort requires.
        if (x.isEmpty() || y.isEmpty())
            return !x.isEmpty() && y.isEmpty();
        const std::optional<qint64> nx = lineNumber(x), ny = lineNumber(y);
        if (nx && ny && *nx != *ny)
            return *nx < *ny;
        // A number with digits goes before one without; equal ones are left to the collator.
        if (nx.has_value() != ny.has_value())
            return nx.has_value();
        return collator.compare(x, y) < 0;
    });
    return indices;
}

} // namespace RegisterBookOrder
