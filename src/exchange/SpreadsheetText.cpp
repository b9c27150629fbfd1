/*
 * Judges a text by its first character: "=A1" gets an apostrophe, while "-5" and "+3,5" pass
 * unchanged.
 */
#include "exchange/SpreadsheetText.h"

#include <QRegularExpression>

QString SpreadsheetText::asText(const QString &value)
{
    if (value.size() < 2 || !QStringLiteral("=+-@").contains(value.front()))
        return value;
    static const QRegularExpression number(QStringLiteral("^[+-]\\d+([.,]\\d+)?$"));
    if (number.match(value).hasMatch())
        return value;
    return u'\'' + value;
}
