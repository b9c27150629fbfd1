// CSV import files: Windows-1251 checks and line splitting, the preview's rows and header
// guess, the ";" split of a line, the checks of a line's name and dates and the import
// date parser on every field.
#include "exchange/CsvImporter.h"
#include "exchange/CsvLayout.h"
#include "exchange/CsvPreview.h"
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
    for (const CsvLayout layout : {CsvLayout::OneField, CsvLayout::SeparateFields}) {
        CsvPreview::looksLikeHeader(lines, layout);
        if (CsvPreview::rows(lines).size() > CsvPreview::shownLines)
            std::abort();
    }
    TSettings columnMap;
    columnMap.AddLine(QStringLiteral("SEX=Dbirth_date"));
    for (const QString &line : lines) {
        CsvImporter::lineProblem(line, CsvLayout::OneField, columnMap);
        CsvImporter::lineProblem(line, CsvLayout::SeparateFields, columnMap);
        const QStringList fields = SplitCsvLine(line);
        // Joining the fields back gives the line without its trailing ";".
        QString joined = fields.join(u';');
        QString expected = line;
        if (expected.endsWith(u';'))
            expected.chop(1);
        if (joined != expected)
            std::abort();
        for (const QString &field : fields) {
            // A date the reader accepts is a real one, in the record writer's form.
            const QString date = ImportDate::forRecord(field);
            if (!date.isEmpty() && !QDate::fromString(date, QStringLiteral("dd.MM.yyyy")).isValid())
                std::abort();
        }
    }
    return 0;
}
