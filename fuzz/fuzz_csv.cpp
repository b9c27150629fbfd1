// CSV import files: Windows-1251 checks and line splitting, the ";" split of a line and
// the import date parser on every field.
#include "exchange/CsvLayout.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/ParseImportDate.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList lines;
    try {
        lines = ExchangeTextFile::decodeLines(bytes, QStringLiteral("fuzz.csv"));
    } catch (const ExchangeError &e) {
        if (!e.text().contains(QStringLiteral("fuzz.csv")))
            std::abort(); // every message names the file
        return 0;
    }
    for (const QString &line : lines) {
        const QStringList fields = SplitCsvLine(line);
        // Joining the fields back gives the line without its trailing ";".
        QString joined = fields.join(u';');
        QString expected = line;
        if (expected.endsWith(u';'))
            expected.chop(1);
        if (joined != expected)
            std::abort();
        for (const QString &field : fields) {
            const QString date = ParseImportDate(field);
            // The record writer reads day, month and year at fixed places.
            if (date.size() < 10 || date.at(2) != u'-' || date.at(5) != u'-')
                std::abort();
        }
    }
    return 0;
}
