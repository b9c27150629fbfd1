/*
 * Puts a finding into words for reports and orders lists of findings by severity, then by
 * graduate.
 */
#include "print_check/PrintFinding.h"

#include <algorithm>

QString PrintFinding::severityWord() const
{
    return isError() ? QStringLiteral("ошибка") : QStringLiteral("предупреждение");
}

QString PrintFinding::line() const
{
    // A card without a name is told by its place in the list, counted from 1: row 4 gives "строка
    // 5".
    const QString who = graduate.trimmed().isEmpty() ? QStringLiteral("строка %1").arg(row + 1) : graduate.simplified();
    return QStringLiteral("%1: %2: %3: %4").arg(who, field, severityWord(), text);
}

namespace PrintFindingOrder {

void sort(PrintFindings &findings)
{
    // Two findings of one graduate can compare equal, so the sort must be stable to keep them as
    // found.
    std::stable_sort(findings.begin(), findings.end(), [](const PrintFinding &a, const PrintFinding &b) {
        if (a.isError() != b.isError())
            return a.isError();
        return a.row < b.row;
    });
}

bool hasError(const PrintFindings &findings)
{
    return std::any_of(findings.begin(), findings.end(), [](const PrintFinding &f) { return f.isError(); });
}

} // namespace PrintFindingOrder
