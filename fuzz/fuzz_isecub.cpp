// Files of the outside information system: the marker line, the six fields and the
// quoted discipline pairs.
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/IsecubImport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        QStringList lines = ExchangeTextFile::decodeLines(bytes, QStringLiteral("fuzz.csv"));
        IsecubImport::parse(lines, QStringLiteral("fuzz.csv"));
        // The same lines behind the marker, so the graduate lines are always read.
        lines.prepend(QStringLiteral("заголовки"));
        lines.prepend(QStringLiteral("ISECUB"));
        IsecubImport::parse(lines, QStringLiteral("fuzz.csv"));
    } catch (const ExchangeError &) {
    }
    return 0;
}
