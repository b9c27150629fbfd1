#pragma once

#include "exchange/SheetCells.h"

class QIODevice;

// The first worksheet of an Office Open XML workbook (".xlsx"): a zip archive (QuaZip)
// of XML parts read with QXmlStreamReader. Shared strings, inline strings, numbers and
// cells styled as dates are turned into text. A file that is not such a workbook raises
// ExchangeError naming `fileName`.
namespace XlsxSheetReader {
// Largest part read from the archive, unpacked.
inline constexpr qint64 maxPartSize = 64 * 1024 * 1024;

SheetCells read(const QString &fileName);
// The same from an open device (the fuzzing harness); `fileName` is only for messages.
SheetCells read(QIODevice &device, const QString &fileName);
} // namespace XlsxSheetReader
