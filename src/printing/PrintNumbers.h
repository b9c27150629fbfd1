#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Reading the numbers that cards and journal rows keep as text.
namespace PrintNumbers {

// A whole number written in digits (spaces around allowed); none otherwise.
std::optional<int> wholeNumber(const QVariant &value);
// A decimal number with a comma or a point; none otherwise.
std::optional<double> decimalNumber(const QVariant &value);

// The same, raising PrintValueError with a message naming the text.
int requireWhole(const QVariant &value);
double requireDecimal(const QVariant &value);

// The mark text of code `code` (2 to 9): the entry code - 2 of the journal mark list
// without its code. None for a code outside the list.
std::optional<QString> markTextOfCode(const QStringList &marks, int code);
// The mark text of a list position (0 for the first entry); none outside the list.
std::optional<QString> markTextAt(const QStringList &list, int position);

} // namespace PrintNumbers
