#pragma once

#include <QString>

class QIODevice;

// The name of the first worksheet of an ".xlsx" workbook, from its part xl/workbook.xml.
// Empty when the file is no such workbook or names no sheet: the caller picks a name.
namespace XlsxSheetName {

QString read(const QString &fileName);
QString read(QIODevice &device);
// The name of a sheet as Excel accepts it: at most 31 characters, none of []:*?/\ and
// not empty; anything else gives `fallback`.
QString acceptable(const QString &name, const QString &fallback);

} // namespace XlsxSheetName
