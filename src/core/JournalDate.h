#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariant>

// Dates as journals, cards and the card editor write them, read into QDate and written
// back: the one reader and writer of dates for every part of the program.
//
//   stored in a journal   "yyyy-mm-dd", maybe followed by a time ("2011-06-25 00:00:00")
//   in a card list        "dd.mm.yyyy"; older journals store this form too
//   typed or pasted       "d.m.yyyy", "ddmmyyyy", "d-m-yyyy", "d/m/yyyy"
//
// "No date" is the first of January 1900 in every form ("1900-01-01", "01.01.1900"): the
// journal's columns default to it and an empty date field is written as it. noDate() is
// that day; isNoDate() also takes an empty or unreadable value for none.
namespace JournalDate {

QDate noDate();
inline constexpr char storedNoDate[] = "1900-01-01";
inline constexpr char cardNoDate[] = "01.01.1900";

// The date in any of the forms above; a null QDate for empty text, text in no such form
// and a day the calendar lacks (29.02 of a common year, 00.00.0000). The no-date day
// reads as itself.
QDate read(QStringView text);
// The same for a value of a query: a QDate or QDateTime as it is, a number as none,
// anything else as text.
QDate readValue(const QVariant &value);

// True for the no-date day and for a null or invalid date.
bool isNoDate(const QDate &date);
// The date a value holds: readValue(), with the no-date day as a null QDate.
QDate held(const QVariant &value);

// "yyyy-mm-dd" and "dd.mm.yyyy"; the no-date spelling for a null or invalid date.
QString toStored(const QDate &date);
QString toCard(const QDate &date);

// Text in the journal's stored form ("yyyy-mm-dd", maybe with a time) as the card's
// "dd.mm.yyyy"; any other text is returned as it stands (a text column that is no date).
QString storedToCard(const QString &stored);

} // namespace JournalDate
