#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// Writes the cell values of a worksheet part in place: the rows up to the header row and
// everything outside <sheetData> stay byte for byte (columns, validations, protection,
// margins, ...). From the row after the header on, each row of the sheet gets the given
// values and loses what it held; a cell keeps its style and its formula (whose cached
// result becomes the given value), rows past the sheet's own take the styles of its
// first data row. Texts go in as inline strings, so the shared strings stay as they are.
namespace FrdoSheetFiller {

struct Value {
    QString text;
    bool number = false;   // a whole number written as a number (the study length)
};
using Row = QHash<int, Value>; // by column, from 1

// The new part; empty with `error` set when the part cannot be read.
QByteArray fill(const QByteArray &sheet, int headerRow, const QList<Row> &rows, QString &error);

} // namespace FrdoSheetFiller
