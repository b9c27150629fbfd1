// Layout files: the reader, writing back what it accepted and reading that again,
// then preparing the layout and drawing its first sheet small.
#include "report/PreparedDocument.h"
#include "report/Report.h"
#include "report/ReportPainter.h"
#include "report/ReportXmlReader.h"
#include "report/ReportXmlWriter.h"

#include "FuzzGui.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureGuiApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Report report;
    if (!ReportXmlReader::read(bytes, report).ok())
        return 0;
    const QByteArray written = ReportXmlWriter::write(report);
    Report again;
    if (!ReportXmlReader::read(written, again).ok())
        std::abort();

    report.prepare();
    const PreparedDocument &document = report.preparedDocument();
    if (!document.pages.isEmpty()) {
        QImage image(120, 170, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ReportPainter::paint(painter, document.pages.first(), 0.5, true);
    }
    return 0;
}
