// ".xls" workbooks through freexl, which reads from a file: each input is written to one
// scratch file first.
#include "exchange/ExchangeError.h"
#include "exchange/XlsSheetReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.xls"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    try {
        XlsSheetReader::read(path).text(1, 1);
    } catch (const ExchangeError &) {
    }
    return 0;
}
