#pragma once

#include <QRectF>
#include <QWidget>

struct PreparedPage;

// One prepared sheet on screen, drawn by the same painter as the printer and the
// PDF, so the preview shows what prints.
class PreviewPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPageWidget(QWidget *parent = nullptr);

    // `page` may be null (no pages); it must outlive its display.
    void setPage(const PreparedPage *page, double zoom, bool showBackground);
    void setHighlight(const QRectF &boxMm) { m_highlight = boxMm; update(); }
    double pxPerMm() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PreparedPage *m_page = nullptr;
    double m_zoom = 1.0;
    bool m_showBackground = true;
    QRectF m_highlight;
};
