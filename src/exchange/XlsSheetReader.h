#pragma once

#include "exchange/SheetCells.h"

// The first worksheet of an Excel 97-2003 workbook (".xls", BIFF in an OLE2 container),
// read through freexl. A file freexl cannot read raises ExchangeError.
namespace XlsSheetReader {
SheetCells read(const QString &fileName);
}
