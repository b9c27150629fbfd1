#include "report/ui/ReportPrintJob.h"

#include "report/PreparedDocument.h"
#include "report/ReportPainter.h"

#include <QObject>
#include <QPageLayout>
#include <QPainter>
#include <QList>
#include <QPrinter>

#include <algorithm>

// A sheet as the printer wants it: a paper size (given upright) and an orientation.
static QPageLayout sheetLayout(QSizeF sizeMm)
{
    const QSizeF upright(std::min(sizeMm.width(), sizeMm.height()), std::max(sizeMm.width(), sizeMm.height()));
    const auto orientation = sizeMm.width() > sizeMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter), orientation, QMarginsF(), QPageLayout::Millimeter);
}

// The offset is measured on the paper as it runs through the printer (upright).
// A landscape sheet is drawn turned a quarter to the left on that paper, so the
// paper's right is the sheet's down and the paper's down is the sheet's left.
static QPointF offsetOnSheet(QPointF offsetMm, QSizeF sheetMm)
{
    if (sheetMm.width() > sheetMm.height())
        return QPointF(-offsetMm.y(), offsetMm.x());
    return offsetMm;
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

    // Copies are the driver's work; where it cannot make them (a file), they are
    // printed here, whole documents one after another when collated.
    QList<int> sequence;
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    for (int c = 0; c < copies && printer.collateCopies(); ++c) {
        for (int i = first; i <= last; ++i)
            sequence << i;
    }
    for (int i = first; i <= last && !printer.collateCopies(); ++i) {
        for (int c = 0; c < copies; ++c)
            sequence << i;
    }

    printer.setFullPage(true);
    printer.setDocName(options.title);
    QPainter painter;
    for (qsizetype n = 0; n < sequence.size(); ++n) {
        const PreparedPage &page = document.pages[sequence[n]];
        printer.setPageLayout(sheetLayout(page.sizeMm));
        if (n == 0) {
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
        const QPointF offset = offsetOnSheet(options.offsetMm, page.sizeMm);
        painter.translate(offset.x() * dotsPerMm, offset.y() * dotsPerMm);
        ReportPainter::paint(painter, page, dotsPerMm, options.withBackground);
        painter.restore();
    }
    painter.end();
    return true;
}
