/*
 * Copies a layout page and derives its geometry in millimetres; the printable area and the default
 * background rectangle both start from the sheet size after orientation is applied.
 */
#include "report/ReportPage.h"

ReportPage::ReportPage()
{
    setName(QStringLiteral("Page1"));
}

// A new page property has to be copied here as well, or clones fall back to its default.
std::unique_ptr<ReportObject> ReportPage::clone() const
{
    auto copy = std::make_unique<ReportPage>();
    copyBaseTo(*copy);
    copy->paperSizeMm = paperSizeMm;
    copy->orientation = orientation;
    copy->marginsMm = marginsMm;
    copy->columns = columns;
    copy->columnWidthMm = columnWidthMm;
    copy->backgroundImage = backgroundImage;
    copy->printBackground = printBackground;
    copy->backgroundSizeMm = backgroundSizeMm;
    copy->backgroundVisible = backgroundVisible;
    return copy;
}

QSizeF ReportPage::sheetSizeMm() const
{
    return orientation == Orientation::Landscape ? paperSizeMm.transposed() : paperSizeMm;
}

// With the default paper and margins this gives 190 x 277 mm at (10, 10), and 277 x 190 in
// landscape.
QRectF ReportPage::areaMm() const
{
    const QSizeF sheet = sheetSizeMm();
    return QRectF(marginsMm.left(), marginsMm.top(),
                  sheet.width() - marginsMm.left() - marginsMm.right(),
                  sheet.height() - marginsMm.top() - marginsMm.bottom());
}

QRectF ReportPage::backgroundRectMm() const
{
    return QRectF(QPointF(0, 0), backgroundSizeMm.isEmpty() ? sheetSizeMm() : backgroundSizeMm);
}
