/*
 * Sizes itself to one prepared sheet and paints it in layers: dark surround, shadow, white paper,
 * page contents, then the highlight. setPage and paintEvent derive the same scale from the screen
 * resolution and the zoom, so the widget's size fits what is drawn. The page is kept as a bare
 * pointer and read at each paint.
 */
#include "report/ui/PreviewPageWidget.h"

#include "report/PreparedDocument.h"
#include "report/ReportPainter.h"

#include <QPainter>

// Room around the sheet, pixels.
static constexpr int border = 12;

PreviewPageWidget::PreviewPageWidget(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent must fill the whole widget, even without a
    // page.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double PreviewPageWidget::pxPerMm() const
{
    return logicalDpiX() / 25.4;
}

void PreviewPageWidget::setPage(const PreparedPage *page, double zoom, bool showBackground)
{
    m_page = page;
    m_zoom = zoom;
    m_showBackground = showBackground;
    const QSizeF mm = page ? page->sizeMm : QSizeF(0, 0);
    const double scale = pxPerMm() * zoom;
    // At 96 dpi and zoom 1, A4 is int(793.7) + 24 = 817 pixels wide; without a page only the 24
    // pixels of border remain.
    setFixedSize(int(mm.width() * scale) + 2 * border, int(mm.height() * scale) + 2 * border);
    update();
}

void PreviewPageWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_page)
        return;
    const double scale = pxPerMm() * m_zoom;
    const QRectF sheet(border, border, m_page->sizeMm.width() * scale, m_page->sizeMm.height() * scale);
    painter.fillRect(sheet.translated(3, 3), QColor(0, 0, 0, 80));
    painter.fillRect(sheet, Qt::white);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.save();
    // The shifted origin serves ReportPainter only; the highlight is drawn after restore() and
    // adds the sheet's corner itself.
    painter.translate(sheet.topLeft());
    ReportPainter::paint(painter, *m_page, scale, m_showBackground);
    painter.restore();
    if (!m_highlight.isNull()) {
        const QRectF box(sheet.left() + m_highlight.left() * scale, sheet.top() + m_highlight.top() * scale,
                         m_highlight.width() * scale, m_highlight.height() * scale);
        painter.fillRect(box, QColor(255, 200, 0, 90));
        painter.setPen(QPen(QColor(230, 140, 0), 1.5));
        painter.drawRect(box);
    }
}
