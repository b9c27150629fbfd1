#pragma once

#include <QDate>
#include <QString>

// How cell values of a workbook become text, as a spreadsheet in the Russian locale
// shows them: numbers without a needless fraction and with a decimal comma, dates as
// dd.mm.yyyy, columns in A1 letters.
namespace CellFormats {
QString number(double value);
QString date(const QDate &date);
// "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss" in the Russian form; other texts unchanged.
QString isoDateTime(const QString &iso);
// Letters of a column number in A1 notation: 1 A, 26 Z, 27 AA, 52 AZ, 53 BA.
QString columnLetters(int column);
// The column number of the letters at the start of an A1 reference ("AA3" gives 27);
// 0 when there are none.
int columnNumber(QStringView reference);
} // namespace CellFormats
