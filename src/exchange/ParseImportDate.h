#pragma once

#include <QDate>
#include <QString>

// Dates of imported files: CSV fields, workbook cells, the outside system's fields.
namespace ImportDate {

// Reads a date as a records office types it: day, month and year separated by ".", "/",
// "-" or ":" ("25.06.2011", "5/6/49"), the month as a Russian name in the genitive
// ("5 июня 2011 г."), or "yyyy-mm-dd". Two-digit years: 50 and above are 19xx, below 50
// are 20xx. A time after the date ("12.05.2020 10:30", as date-time cells give it) is
// dropped. True for a real calendar date, and for a blank text (no date, `date` null);
// false for anything else ("31.02.2020", "1.2.3.4", "99/99/9999").
bool read(const QString &text, QDate &date);

// The value for a date column of the record writer: "dd.mm.yyyy", or empty for no date
// (a blank text or one that read() refuses).
QString forRecord(const QString &text);

// The reason a text is no date, for messages: "«31.02.2020» не является датой".
QString problem(const QString &text);

} // namespace ImportDate
