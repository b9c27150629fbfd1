#include "report/ReportPage.h"

ReportPage::ReportPage()
{
    setName(QStringLiteral("Page1"));
}

QSizeF ReportPage::sheetSizeMm() const
{
    return orientation == Orientation::Landscape ? paperSizeMm.transposed() : paperSizeMm;
}

QRectF ReportPage::areaMm() const
{
    const QSizeF sheet = sheetSizeMm();
    return QRectF(marginsMm.left(), marginsMm.top(),
                  sheet.width() - marginsMm.left() - marginsMm.right(),
                  sheet.height() - marginsMm.top() - marginsMm.bottom());
}
