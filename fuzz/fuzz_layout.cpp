// Layout files: the reader, then writing back what it accepted and reading that again.
#include "report/Report.h"
#include "report/ReportXmlReader.h"
#include "report/ReportXmlWriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Report report;
    if (!ReportXmlReader::read(bytes, report).ok())
        return 0;
    const QByteArray written = ReportXmlWriter::write(report);
    Report again;
    if (!ReportXmlReader::read(written, again).ok())
        std::abort();
    return 0;
}
