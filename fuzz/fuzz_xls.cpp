// ".xls" workbooks. freexl runs in the reader program (gradix-xls-reader): an input that
// starts like an OLE2 file is written to a scratch file and read through that program,
// which may fail in any way but must leave this process with a message. Every input is
// also taken as the program's reply, the part that runs in the importing process.
#include "exchange/ExchangeError.h"
#include "exchange/XlsReply.h"
#include "exchange/XlsSheetReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {

void readAsWorkbook(const QByteArray &bytes)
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
            return;
        file.write(bytes);
    }
    try {
        XlsSheetReader::read(path).text(1, 1);
    } catch (const ExchangeError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<SheetCells> cells = XlsReply::cells(bytes))
        cells->text(1, 1);
    XlsReply::errorCode(bytes);
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        readAsWorkbook(bytes);
    return 0;
}
