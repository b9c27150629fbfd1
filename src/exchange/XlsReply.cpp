/*
 * Decodes the JSON reply of the .xls reader program, checking its shape at each step. cells()
 * builds a sheet from four-element entries and errorCode() takes one whole number; both start from
 * object(). The first thing that does not fit gives nullopt, so a reply is used whole or not at
 * all.
 */
#include "exchange/XlsReply.h"

#include "exchange/CellFormats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace XlsReply {
namespace {

// Past the largest sheet of any Excel version: 1,048,576 rows by 16,384 columns.
constexpr qint64 MaxRow = 1 << 20;
constexpr qint64 MaxColumn = 1 << 14;

std::optional<QJsonObject> object(const QByteArray &reply)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool isWhole(const QJsonValue &value, qint64 low, qint64 high)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles, so a round trip through qint64 tests for wholeness: 3.0
    // passes, 3.5 does not. The range is compared first, which keeps that conversion within
    // bounds.
    return number >= double(low) && number <= double(high) && number == double(qint64(number));
}

std::optional<QString> cellText(const QString &kind, const QJsonValue &value)
{
    // An "i" value with a fraction or outside int matches none of the later kinds either and ends
    // as nullopt.
    if (kind == u"i" && isWhole(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        return QString::number(value.toInteger());
    if (kind == u"n" && value.isDouble())
        return CellFormats::number(value.toDouble());
    if (kind == u"t" && value.isString())
        return value.toString();
    if (kind == u"d" && value.isString())
        return CellFormats::isoDateTime(value.toString());
    return std::nullopt;
}

} // namespace

std::optional<SheetCells> cells(const QByteArray &reply)
{
    const std::optional<QJsonObject> root = object(reply);
    // An empty array passes and gives an empty sheet, not nullopt.
    if (!root || !root->value(u"cells").isArray())
        return std::nullopt;
    SheetCells result;
    const QJsonArray entries = root->value(u"cells").toArray();
    for (const QJsonValue &item : entries) {
        // toArray() gives an empty array for an item that is not one, so the size test refuses it
        // too.
        const QJsonArray entry = item.toArray();
        if (entry.size() != 4 || !isWhole(entry.at(0), 1, MaxRow) || !isWhole(entry.at(1), 1, MaxColumn))
            return std::nullopt;
        const std::optional<QString> text = cellText(entry.at(2).toString(), entry.at(3));
        if (!text)
            return std::nullopt;
        result.set(entry.at(0).toInt(), entry.at(1).toInt(), *text);
    }
    return result;
}

std::optional<int> errorCode(const QByteArray &reply)
{
    const std::optional<QJsonObject> root = object(reply);
    if (!root || !isWhole(root->value(u"error"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        return std::nullopt;
    return root->value(u"error").toInt();
}

} // namespace XlsReply
