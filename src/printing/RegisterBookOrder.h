#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The register book lists the graduates in the order of their registration numbers, so
// that its line numbers and the numbers of the diplomas agree.
namespace RegisterBookOrder {

// Record indices of `registrationNumbers` in register order: by the number within each
// registration number ("ТР-0045" after "ТР-9"), then as text; empty numbers last; equal
// ones in their list order.
QList<int> order(const QStringList &registrationNumbers);

// The line a registration number asks for: its last group of digits ("ТР-0045" gives
// 45); nothing when it has no digits.
std::optional<qint64> lineNumber(const QString &registrationNumber);

} // namespace RegisterBookOrder
