#pragma once

#include "exchange/SheetCells.h"

#include <chrono>

// The first worksheet of an Excel 97-2003 workbook (".xls", BIFF in an OLE2 container),
// read through freexl in the separate program gradix-xls-reader of the installation
// folder: a damaged workbook that upsets freexl ends that program, not ours. A file that
// cannot be read raises ExchangeError.
namespace XlsSheetReader {

SheetCells read(const QString &fileName);

// The reader program and how long a workbook may take; tests point them elsewhere.
// An empty program restores the one of the installation folder.
void setReaderProgram(const QString &program, std::chrono::milliseconds timeout = std::chrono::seconds(60));

} // namespace XlsSheetReader
