// ".xlsx" workbooks: the zip archive and the XML parts of the first sheet.
#include "exchange/ExchangeError.h"
#include "exchange/XlsxSheetReader.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        const SheetCells cells = XlsxSheetReader::read(buffer, QStringLiteral("fuzz.xlsx"));
        cells.text(1, 1);
    } catch (const ExchangeError &) {
    }
    // Reading only the import's columns: the shared strings are then resolved after the sheet.
    buffer.seek(0);
    try {
        const SheetCells cells = XlsxSheetReader::read(buffer, QStringLiteral("fuzz.xlsx"), {1, 3});
        if (!cells.text(1, 2).isEmpty())
            std::abort();
    } catch (const ExchangeError &) {
    }
    return 0;
}
