#pragma once

#include "exchange/SheetCells.h"

#include <QByteArray>
#include <optional>

// What the workbook reader gradix-xls-reader writes to standard output, one compact JSON
// object, and the exit code it ends with:
//   {"cells": [[row, column, kind, value], ...]}    ReadExit
//   {"error": freexl's error code}                  RefusedExit
// Rows and columns count from 1. The kind is "i" (whole number), "n" (number), "t" (text)
// or "d" (date, or date and time, as "yyyy-mm-dd[ hh:mm:ss]").
namespace XlsReply {

inline constexpr int ReadExit = 0;
inline constexpr int RefusedExit = 3;
inline constexpr int UsageExit = 4;

// The cells of a ReadExit reply as the import shows them (numbers with a decimal comma,
// dates as dd.mm.yyyy); nullopt when the reply is not such a reply, entry by entry.
std::optional<SheetCells> cells(const QByteArray &reply);
// The error code of a RefusedExit reply; nullopt when the reply carries none.
std::optional<int> errorCode(const QByteArray &reply);

} // namespace XlsReply
