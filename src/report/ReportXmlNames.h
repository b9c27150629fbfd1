#pragma once

#include "report/ReportMemo.h"

#include <QString>

// Spellings of enumerations in layout files, shared by the reader and the writer.
namespace ReportXmlNames {

QString hAlign(ReportMemo::HAlign a);
bool hAlignFromName(const QString &s, ReportMemo::HAlign *a);
QString vAlign(ReportMemo::VAlign a);
bool vAlignFromName(const QString &s, ReportMemo::VAlign *a);
// "all", or the sides joined by commas: "left,top,right,bottom".
QString frame(int sides);
bool frameFromName(const QString &s, int *sides);

} // namespace ReportXmlNames
