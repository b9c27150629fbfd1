/*
 * Decides by list and column which keys a grid cell takes and whether its edited text may stay.
 * One function filters single characters, one tells where a digit overwrites the cell, and one
 * checks the whole text; cells without a rule accept everything.
 */
#include "cards/CellInputRules.h"

#include <QRegularExpression>

using CardKeys::ListId;

namespace CellInputRules {
namespace {

bool isDigit(QChar c, char from = '0', char to = '9')
{
    // Compares character codes, so digits of other scripts, which QChar::isDigit() would accept,
    // are refused.
    return c.unicode() >= ushort(from) && c.unicode() <= ushort(to);
}

// "<digits>," still reads as a number with a decimal comma: digits before, no comma yet.
bool commaFits(const QString &text)
{
    // "5" takes a comma, but an empty cell and "5," do not, which rules out a leading or second
    // comma.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

bool isDiscipline(ListId list)
{
    return list == ListId::Disc || list == ListId::FacDisc;
}

} // namespace

bool acceptsKey(ListId list, int column, QChar key, const QString &text)
{
    if (key.unicode() < 32)
        return true;
    if (isDiscipline(list)) {
        switch (column) {
        case 5: return isDigit(key, '1', '9');
        case 3:
        case 4: return isDigit(key);
        case 2: return isDigit(key) || (key == u',' && commaFits(text));
        default: return true;
        }
    }
    if (list == ListId::Pract) {
        switch (column) {
        case 2:
        case 4: return isDigit(key);
        case 3: return isDigit(key) || (key == u',' && commaFits(text));
        default: return true;
        }
    }
    if ((list == ListId::Kurs || list == ListId::Gos) && column == 2)
        return isDigit(key, '2', '8');
    return true;
}

bool digitReplacesText(ListId list, int column)
{
    return (isDiscipline(list) && column == 5) || ((list == ListId::Kurs || list == ListId::Gos) && column == 2);
}

bool acceptsText(ListId list, int column, const QString &text)
{
    // Columns that may hold a decimal comma are left out, since toLongLong() would refuse "2,5".
    const bool checked = (isDiscipline(list) && column >= 3 && column <= 5) || (list == ListId::Pract && column == 4);
    if (!checked)
        return true;
    const QString t = text.isEmpty() ? QStringLiteral("0") : text;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return false;
    // In the mark column 9 passes while 10 and -1 do not; other checked cells take any whole
    // number that fits 64 bits.
    const bool markCell = column == CardKeys::markColumn(list);
    return !markCell || (n >= 0 && n <= 9);
}

} // namespace CellInputRules
