#include "printing/PrintNumbers.h"

#include "printing/PrintValueError.h"
#include "printing/RussianWording.h"

namespace PrintNumbers {

namespace {
QString asText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}
} // namespace

std::optional<int> wholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        bool ok = false;
        const int n = value.toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    }
    default:
        break;
    }
    bool ok = false;
    const int n = asText(value).toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<double> decimalNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int
        || value.typeId() == QMetaType::LongLong)
        return value.toDouble();
    bool ok = false;
    const double d = RussianWording::DecimalPoint(asText(value)).toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

int requireWhole(const QVariant &value)
{
    if (const auto n = wholeNumber(value))
        return *n;
    throw PrintValueError{QStringLiteral("«%1» не является целым числом").arg(asText(value)),
                          asText(value).trimmed().isEmpty()};
}

double requireDecimal(const QVariant &value)
{
    if (const auto d = decimalNumber(value))
        return *d;
    throw PrintValueError{QStringLiteral("«%1» не является числом").arg(asText(value)),
                          asText(value).trimmed().isEmpty()};
}

std::optional<QString> markTextAt(const QStringList &list, int position)
{
    if (position < 0 || position >= list.size())
        return std::nullopt;
    return RussianWording::MarkText(list[position]);
}

std::optional<QString> markTextOfCode(const QStringList &marks, int code)
{
    return markTextAt(marks, code - 2);
}

} // namespace PrintNumbers
