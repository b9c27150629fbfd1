/*
 * Prints prepared pages on a QPrinter, on the paper each was laid out for or on one paper the user
 * chose. print() turns page range and copies into a sequence of page indexes, checks the paper
 * before the painter starts, then paints page by page, changing the paper where the sheet changes.
 * setSheet() and hasSheet() work as a pair: one sets size and orientation, the other reads back
 * what the printer holds. A refusal reaches the caller as false with a message for the user.
 */
#include "report/ui/ReportPrintJob.h"

#include "report/PreparedDocument.h"
#include "report/ReportPainter.h"
#include "report/ui/PrinterPaper.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

// The size is given upright and orientationOf() carries the turn: a 297 × 210 sheet becomes 210 ×
// 297 plus landscape.
QPageSize uprightSize(QSizeF sheetMm)
{
    return QPageSize(QSizeF(std::min(sheetMm.width(), sheetMm.height()), std::max(sheetMm.width(), sheetMm.height())),
                     QPageSize::Millimeter);
}

// Equal sides count as portrait.
QPageLayout::Orientation orientationOf(QSizeF sheetMm)
{
    return sheetMm.width() > sheetMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Rounds to a tenth: 209.97 reads "210", and 88.94 reads "88,9" with the Russian comma.
QString millimetres(double mm)
{
    return QLocale(QLocale::Russian).toString(std::round(mm * 10) / 10, 'g', 5);
}

QString printerName(const QPrinter &printer)
{
    return printer.printerName().isEmpty() ? QObject::tr("(файл)") : printer.printerName();
}

// The sizes of the sheets to print, each once, in their order.
QList<QSizeF> sheetsOf(const PreparedDocument &document, const QList<int> &sequence)
{
    QList<QSizeF> sheets;
    // Sizes within 0.05 mm on both sides count as one, so pages of A4, A5 and A4 give two entries.
    for (int i : sequence) {
        const QSizeF size = document.pages[i].sizeMm;
        if (std::none_of(sheets.begin(), sheets.end(), [&](QSizeF s) {
                return std::abs(s.width() - size.width()) < 0.05 && std::abs(s.height() - size.height()) < 0.05;
            }))
            sheets << size;
    }
    return sheets;
}

// An empty `sizes` leaves out the closing sentence about the printer's papers, as when a driver
// refuses a sheet in mid-job.
QString notTakenMessage(const QPrinter &printer, QSizeF sheetMm, const QString &title, const QStringList &sizes)
{
    const QString size = QStringLiteral("%1 × %2 мм").arg(millimetres(sheetMm.width()), millimetres(sheetMm.height()));
    QString text = QObject::tr("Принтер «%1» не поддерживает размер бумаги %2 (%3), на котором печатается «%4». "
                               "Ничего не напечатано: на другой бумаге документ был бы обрезан.\n\n"
                               "Выберите другой принтер или задайте в настройках драйвера этого принтера "
                               "нестандартный (пользовательский) размер бумаги %2.")
                       .arg(printerName(printer), size,
                            orientationOf(sheetMm) == QPageLayout::Landscape ? QObject::tr("альбомная ориентация")
                                                                             : QObject::tr("книжная ориентация"),
                            title.isEmpty() ? QObject::tr("документ") : title);
    if (!sizes.isEmpty())
        text += QObject::tr(" Размеры бумаги этого принтера: %1.").arg(sizes.join(QStringLiteral(", ")));
    return text;
}

} // namespace

// Full page puts the origin at the paper's edge, not at the printable area. A driver may keep
// other paper than it was given, so the result is read back from the printer.
bool ReportPrintJob::setSheet(QPrinter &printer, QSizeF sheetMm)
{
    printer.setFullPage(true);
    // The orientation first: some drivers fit a size to the orientation they have.
    printer.setPageOrientation(orientationOf(sheetMm));
    printer.setPageSize(uprightSize(sheetMm));
    return hasSheet(printer, sheetMm);
}

// The wanted size goes through uprightSize() as in setSheet(), so it has undergone the same
// conversion as the size that was set.
bool ReportPrintJob::hasSheet(const QPrinter &printer, QSizeF sheetMm)
{
    const QPageLayout layout = printer.pageLayout();
    const QSizeF has = layout.pageSize().size(QPageSize::Millimeter);
    const QSizeF wanted = uprightSize(sheetMm).size(QPageSize::Millimeter);
    const auto near = [](QSizeF a, QSizeF b) {
        return std::abs(a.width() - b.width()) < 0.5 && std::abs(a.height() - b.height()) < 0.5;
    };
    // A square sheet is the same either way round.
    return (near(has, wanted) || near(has.transposed(), wanted))
        && (layout.orientation() == orientationOf(sheetMm) || std::abs(sheetMm.width() - sheetMm.height()) < 0.05);
}

QString ReportPrintJob::sheetText(QSizeF sheetMm)
{
    return QObject::tr("%1 × %2 мм, %3")
        .arg(millimetres(sheetMm.width()), millimetres(sheetMm.height()),
             orientationOf(sheetMm) == QPageLayout::Landscape ? QObject::tr("альбомная ориентация")
                                                              : QObject::tr("книжная ориентация"));
}

// Empty text means that the pages from `first` to `last`, counted from 0, fit the paper; a
// negative `last` stands for the end of the document. The message names the first page size that
// does not fit.
QString ReportPrintJob::chosenPaperRefusal(const PreparedDocument &document, const QPrinter &printer, int first, int last)
{
    if (last < 0)
        last = int(document.pages.size()) - 1;
    // The paper as it lies under the sheet, read the way the document is.
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    for (int i = std::max(0, first); i <= last && i < document.pages.size(); ++i) {
        const QSizeF sheet = document.pages[i].sizeMm;
        // Turning the page is not tried: a 210 × 297 sheet on 297 × 210 paper passes in width,
        // fails in height and is refused.
        if (sheet.width() <= paper.width() + 0.5 && sheet.height() <= paper.height() + 0.5)
            continue;
        return QObject::tr("В окне печати выбрана бумага %1 (%2), а документ печатается на бумаге %3: "
                           "на выбранной бумаге он был бы обрезан. Ничего не напечатано.\n\n"
                           "Выберите в окне печати размер и ориентацию бумаги документа (их программа "
                           "предлагает сама) или бумагу, на которой документ поместится целиком.")
            .arg(printer.pageLayout().pageSize().name(), sheetText(paper), sheetText(sheet));
    }
    return {};
}

bool ReportPrintJob::print(const PreparedDocument &document, QPrinter &printer, const Options &options, QString *error)
{
    int first = 0;
    int last = int(document.pages.size()) - 1;
    // The printer counts pages from 1, the document from 0: pages 2 to 3 become 1 to 2. An end of
    // 0 means the last page.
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
    // Just one of these two loops fills the sequence, depending on collation. Two pages in two
    // copies give 0, 1, 0, 1 when collated and 0, 0, 1, 1 otherwise.
    for (int c = 0; c < copies && printer.collateCopies(); ++c) {
        for (int i = first; i <= last; ++i)
            sequence << i;
    }
    for (int i = first; i <= last && !printer.collateCopies(); ++i) {
        for (int c = 0; c < copies; ++c)
            sequence << i;
    }

    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };

    // Nothing goes to the printer until it has taken every sheet's paper: a blank printed
    // on other paper is cut off or shrunk, and spoiled.
    const QList<QSizeF> sheets = sheetsOf(document, sequence);
    if (options.onChosenPaper) {
        printer.setFullPage(true);
        const QString refusal = chosenPaperRefusal(document, printer, first, last);
        if (!refusal.isEmpty())
            return fail(refusal);
    } else {
        // When the caller gave no paper object, driverPaper owns the one used and has to stay in
        // scope as long as `paper` refers to it.
        const std::unique_ptr<PrinterPaper> driverPaper = options.paper ? nullptr : PrinterPaper::of(printer);
        const PrinterPaper &paper = options.paper ? *options.paper : *driverPaper;
        // This leaves the printer on the last size tried, so the painting loop sets the first
        // page's sheet again where it differs.
        for (const QSizeF &sheet : sheets) {
            if (!paper.takes(uprightSize(sheet)) || !setSheet(printer, sheet))
                return fail(notTakenMessage(printer, sheet, options.title, paper.sizeNames()));
        }
    }

    printer.setDocName(options.title);
    QPainter painter;
    for (qsizetype n = 0; n < sequence.size(); ++n) {
        const PreparedPage &page = document.pages[sequence[n]];
        // Chosen paper is left alone for the whole job. Otherwise the sheet is set before begin()
        // or newPage(), because a new layout applies to the page started next.
        const bool newSheet = !options.onChosenPaper && !hasSheet(printer, page.sizeMm);
        if (newSheet && !setSheet(printer, page.sizeMm)) {
            // Some drivers take no other paper once the job has begun.
            if (painter.isActive())
                printer.abort();
            return fail(notTakenMessage(printer, page.sizeMm, options.title, {}));
        }
        // begin() opens the first page itself; a newPage() there would put out an empty sheet.
        if (n == 0) {
            if (!painter.begin(&printer))
                return fail(QObject::tr("Не удалось начать печать на принтере «%1».").arg(printer.printerName()));
        } else {
            printer.newPage();
        }
        // An inch has 25.4 mm: at 600 dpi this is about 23.6 dots, so an offset of 2 mm moves the
        // page by about 47 dots.
        const double dotsPerMm = printer.resolution() / 25.4;
        // Saving and restoring keeps the offset to one page; without it the shifts would add up
        // from page to page.
        painter.save();
        // The painter's coordinates are the sheet as it is read, landscape or not: the
        // printer turns a landscape sheet itself, so the offset needs no turning here.
        painter.translate(options.offsetMm.x() * dotsPerMm, options.offsetMm.y() * dotsPerMm);
        ReportPainter::paint(painter, page, dotsPerMm, options.withBackground);
        painter.restore();
    }
    painter.end();
    return true;
}
