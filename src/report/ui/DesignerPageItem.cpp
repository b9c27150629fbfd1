/*
 * Paints one sheet of the layout in the designer: shadow, paper, the scanned background if wanted,
 * a grid and the margins. sync() takes the size and the background's bytes from the page and
 * decodes the image only when the bytes differ. Margins and the background's placement are read
 * from the page at each repaint, so the page must outlive the item.
 */
#include "report/ui/DesignerPageItem.h"

#include "report/ReportPage.h"
#include "report/ReportUnits.h"

#include <QPainter>

using ReportUnits::fromMm;

DesignerPageItem::DesignerPageItem(ReportPage *page) : m_page(page)
{
    // Below the default Z of 0, so that the sheet stays behind its sibling items.
    setZValue(-1);
    sync();
}

void DesignerPageItem::setShowBackground(bool show)
{
    m_showBackground = show;
    update();
}

void DesignerPageItem::sync()
{
    const QSizeF sheet = m_page->sheetSizeMm();
    const QRectF r(0, 0, fromMm(sheet.width()), fromMm(sheet.height()));
    if (r != m_sheet) {
        // The scene must be told before the sheet changes, as boundingRect() is derived from it.
        prepareGeometryChange();
        m_sheet = r;
    }
    if (m_backgroundSource != m_page->backgroundImage) {
        m_backgroundSource = m_page->backgroundImage;
        m_background = QImage::fromData(m_backgroundSource);
    }
    update();
}

QRectF DesignerPageItem::boundingRect() const
{
    return m_sheet.adjusted(0, 0, 4, 4);    // the shadow
}

void DesignerPageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->fillRect(m_sheet.translated(4, 4), QColor(0, 0, 0, 60));
    painter->fillRect(m_sheet, Qt::white);
    if (m_showBackground && m_page->backgroundVisible && !m_background.isNull()) {
        const QRectF mm = m_page->backgroundRectMm();
        painter->drawImage(QRectF(fromMm(mm.left()), fromMm(mm.top()), fromMm(mm.width()), fromMm(mm.height())),
                           m_background);
    }

    // Margins as a thin dashed frame, and a light millimetre grid every 10 mm.
    const QMarginsF m = m_page->marginsMm;
    const QRectF area = m_sheet.adjusted(fromMm(m.left()), fromMm(m.top()), -fromMm(m.right()), -fromMm(m.bottom()));
    QPen grid(QColor(225, 230, 240), 0);
    painter->setPen(grid);
    // The grid starts at the margin corner, not at the paper's edge, so it measures distances
    // within the printable area.
    for (double x = area.left(); x <= area.right(); x += fromMm(10))
        painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    for (double y = area.top(); y <= area.bottom(); y += fromMm(10))
        painter->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    QPen margins(QColor(150, 150, 150), 0, Qt::DashLine);
    painter->setPen(margins);
    painter->drawRect(area);
    painter->setPen(QPen(Qt::darkGray, 0));
    painter->drawRect(m_sheet);
}
