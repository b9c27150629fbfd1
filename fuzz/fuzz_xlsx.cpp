// ".xlsx" workbooks: the zip archive and the XML parts of the first sheet.
#include "exchange/ExchangeError.h"
#include "exchange/XlsxSheetReader.h"

#include <QBuffer>
#include <cstdint>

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
    return 0;
}
