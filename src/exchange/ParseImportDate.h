#pragma once

#include <QString>

// A date typed in a spreadsheet cell as the record writer wants it, "dd-mm-yyyy".
// Separators " ", ":", "-", "." and "/" are tried in turn; the month may be a number or a
// Russian month name in the genitive ("5 июня 2011 г." gives 05-06-2011). Two-digit
// years: 50 and above are 19xx, below 50 are 20xx. An unread day or month becomes 1; a
// text whose year cannot be read at all is no date and gives "01-01-1900". Days
// outside 1-31, months outside 1-12 and years above 9999 count as unread.
QString ParseImportDate(const QString &text);
