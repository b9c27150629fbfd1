#include "report/ui/ReportPrintJob.h"

#include "report/PreparedDocument.h"
#include "report/ReportPainter.h"

#include <QObject>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

// A sheet as the printer wants it: a paper size (given upright) and an orientation.
static QPageLayout sheetLayout(QSizeF sizeMm)
{
    const QSizeF upright(std::min(sizeMm.width(), sizeMm.height()), std::max(sizeMm.width(), sizeMm.height()));
    const auto orientation = sizeMm.width() > sizeMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter), orientation, QMarginsF(), QPageLayout::Millimeter);
}

bool ReportPrintJob::print(const PreparedDocument &document, QPrinter &printer, const Options &options, QString *error)
{
    int first = 0;
    int last = int(document.pages.size()) - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() - 1 : last);
    }
    if (first > last)
        return true;    // nothing to print is not a failure

    printer.setFullPage(true);
    printer.setDocName(options.title);
    QPainter painter;
    for (int i = first; i <= last; ++i) {
        const PreparedPage &page = document.pages[i];
        printer.setPageLayout(sheetLayout(page.sizeMm));
        if (i == first) {
            if (!painter.begin(&printer)) {
                if (error)
                    *error = QObject::tr("Не удалось начать печать на принтере «%1».").arg(printer.printerName());
                return false;
            }
        } else {
            printer.newPage();
        }
        const double dotsPerMm = printer.resolution() / 25.4;
        painter.save();
        painter.translate(options.offsetMm.x() * dotsPerMm, options.offsetMm.y() * dotsPerMm);
        ReportPainter::paint(painter, page, dotsPerMm, options.withBackground);
        painter.restore();
    }
    painter.end();
    return true;
}
