// ".xls" workbooks, read through the reader program gradix-xls-reader that runs freexl:
// each input is written to one scratch file and read through that program, which may
// fail in any way but must leave this process with a message. Slow (a process per run);
// the reply it hands back has a harness of its own, xls_reply.
#include "exchange/ExchangeError.h"
#include "exchange/XlsSheetReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool readerSet = [] {
        XlsSheetReader::setReaderProgram(GRADIX_BIN_DIR "/gradix-xls-reader");
        return true;
    }();
    (void)readerSet;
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
