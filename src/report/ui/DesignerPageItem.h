#pragma once

#include <QGraphicsItem>
#include <QImage>

class ReportPage;

// A sheet of the layout in the designer: paper, margins and, when switched on,
// the scanned blank behind everything. Scene units are layout units.
class DesignerPageItem : public QGraphicsItem {
public:
    explicit DesignerPageItem(ReportPage *page);

    ReportPage *page() const { return m_page; }
    void setShowBackground(bool show);
    // Re-reads the sheet's size from the page.
    void sync();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    ReportPage *m_page;
    QRectF m_sheet;
    QImage m_background;
    QByteArray m_backgroundSource;
    bool m_showBackground = true;
};
