/*
 * Turns card and row values into numbers and mark texts in two layers. The readers that return an
 * optional answer none for input they cannot use; the require functions build on them and throw
 * PrintValueError instead. A mark is reached by list position or by code, and both ways end in
 * markTextAt().
 */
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
    // Any type not listed, a double included, is read through its text: 2.5 becomes "2.5", which
    // is no whole number.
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
    // Empty text sets `missing`, so a caller can tell a field left blank from a wrong value.
    throw PrintValueError{QStringLiteral("«%1» не является целым числом").arg(asText(value)),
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
    // Code 5 reads entry 3; code 1 gives -1, which markTextAt() answers with none.
    return markTextAt(marks, code - 2);
}

QString requireMarkAt(const QStringList &marks, const QVariant &position)
{
    const int n = requireWhole(position);
    if (n < 0)
        throw PrintValueError{QStringLiteral("оценка не выбрана"), true};
    if (n >= marks.size() || marks.at(n).trimmed().isEmpty())
        throw PrintValueError{QStringLiteral("в списке оценок журнала нет оценки номер %1").arg(n + 1)};
    // The range is checked above, so the optional holds a value here.
    return *markTextAt(marks, n);
}

QString requireRowMark(const QStringList &marks, int row, const QString &entry, const QVariant &code)
{
    QString fault;
    // The cases run from no code, to text that is no number, to a number outside the list. Only a
    // found mark returns, so the throw below has a fault to tell.
    if (asText(code).isEmpty())
        fault = QStringLiteral("оценка не выбрана");
    else if (const auto c = wholeNumber(code); !c)
        fault = QStringLiteral("«%1» не является кодом оценки").arg(asText(code));
    else if (const auto mark = markTextOfCode(marks, *c))
        return *mark;
    else
        fault = QStringLiteral("в списке оценок нет оценки с кодом %1").arg(*c);
    // The row is named, so the office finds it in the card's table.
    throw PrintValueError{QStringLiteral("строка %1 («%2»): %3").arg(row).arg(entry, fault)};
}

} // namespace PrintNumbers
