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

// The mark text of code `code` (2 to 9): the entry code - 2 of the journal mark list
// without its code. None for a code outside the list.
std::optional<QString> markTextOfCode(const QStringList &marks, int code);
// The mark text of a list position (0 for the first entry); none outside the list.
std::optional<QString> markTextAt(const QStringList &list, int position);

// The rules a printed mark is held to, shared by printing and the check before it; each
// raises PrintValueError in the words the office is told.
// A mark chosen by its position in the journal mark list (-1: none chosen): the position
// is a whole number and names an entry that is not empty.
QString requireMarkAt(const QStringList &marks, const QVariant &position);
// The mark of a list row, kept as its code (2 to 9); the row is named in the message
// ("строка 2 («Экономика»): в списке оценок нет оценки с кодом 12").
QString requireRowMark(const QStringList &marks, int row, const QString &entry, const QVariant &code);

} // namespace PrintNumbers
