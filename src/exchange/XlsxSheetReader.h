#pragma once

#include "exchange/SheetCells.h"

#include <QSet>

class QIODevice;

// The first worksheet of an Office Open XML workbook (".xlsx"): a zip archive (QuaZip)
// of XML parts read with QXmlStreamReader. Shared strings, inline strings, numbers and
// cells styled as dates are turned into text. A file that is not such a workbook raises
// ExchangeError naming `fileName`.
namespace XlsxSheetReader {
// Largest part read from the archive, unpacked.
inline constexpr qint64 maxPartSize = 64 * 1024 * 1024;
// Most cells of the sheet and most shared strings read: far above any group list, far
// below what would fill the memory (a small archive can unpack into millions of them).
inline constexpr int maxCells = 1'000'000;
inline constexpr int maxSharedStrings = 1'000'000;

// The cells of the columns in `columns` (all columns when it is empty). A cell that
// names a shared string the book lacks raises ExchangeError naming the cell.
SheetCells read(const QString &fileName, const QSet<int> &columns = {});
// The same from an open device (the fuzzing harness); `fileName` is only for messages.
SheetCells read(QIODevice &device, const QString &fileName, const QSet<int> &columns = {});
} // namespace XlsxSheetReader
