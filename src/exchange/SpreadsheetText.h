#pragma once

#include <QString>

// Values of exports that spreadsheets open: one that begins as a formula does ("=", "+",
// "-", "@") would be run as one there (a link, a command); it keeps its text instead.
namespace SpreadsheetText {

// `value` with an apostrophe before it when a spreadsheet would read it as a formula;
// numbers ("-5", "+3,5") and a lone sign stay as they are.
QString asText(const QString &value);

} // namespace SpreadsheetText
