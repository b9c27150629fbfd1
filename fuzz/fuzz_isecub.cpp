// Files of the outside information system: the marker line, the six fields, the checks
// of names and dates and the quoted discipline pairs.
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/IsecubImport.h"

#include <QDate>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList lines;
    try {
        lines = ExchangeTextFile::decodeLines(bytes, QStringLiteral("fuzz.csv"));
    } catch (const ExchangeError &) {
        return 0;
    }
    QList<ImportResult::SkippedLine> skipped;
    try {
        IsecubImport::parse(lines, QStringLiteral("fuzz.csv"), &skipped);
    } catch (const ExchangeError &) {
    }
    // The same lines behind the marker, so the graduate lines are always read.
    lines.prepend(QStringLiteral("заголовки"));
    lines.prepend(QStringLiteral("ISECUB"));
    try {
        for (const IsecubImport::Graduate &g : IsecubImport::parse(lines, QStringLiteral("fuzz.csv"), &skipped)) {
            // Dates that got through are real ones in the record writer's form.
            for (const QString &date : {g.birthDate, g.issueDate})
                if (!date.isEmpty() && !QDate::fromString(date, QStringLiteral("dd.MM.yyyy")).isValid())
                    std::abort();
        }
    } catch (const ExchangeError &) {
    }
    return 0;
}
