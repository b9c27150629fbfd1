// The reply of the workbook reader program (exchange/XlsReply.h): the part of ".xls"
// reading that runs in the importing process, whatever the reader program wrote.
#include "exchange/XlsReply.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<SheetCells> cells = XlsReply::cells(bytes))
        cells->text(1, 1);
    XlsReply::errorCode(bytes);
    return 0;
}
