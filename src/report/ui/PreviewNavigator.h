#pragma once

#include <QObject>
#include <QSizeF>

// Page navigation and zoom of the preview, apart from its window. A zoom factor
// of 1 shows the sheet at its real size on the screen.
class PreviewNavigator : public QObject {
    Q_OBJECT
public:
    enum class ZoomMode { Factor, WholePage, PageWidth };

    static constexpr double minZoom = 0.1;
    static constexpr double maxZoom = 8.0;

    explicit PreviewNavigator(QObject *parent = nullptr) : QObject(parent) {}

    // --- Pages (numbered from 0) ---------------------------------------------
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_page; }
    void setPageCount(int count);
    void setCurrentPage(int page);      // clamped to the pages there are
    void firstPage() { setCurrentPage(0); }
    void previousPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(m_pageCount - 1); }
    bool canGoBack() const { return m_page > 0; }
    bool canGoForward() const { return m_page + 1 < m_pageCount; }

    // --- Zoom ---------------------------------------------------------------
    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    void setZoomFactor(double factor);  // switches to ZoomMode::Factor
    // The next larger or smaller step from the zoom shown now (whatever the mode).
    void zoomIn();
    void zoomOut();

    // The viewport the page is shown in: its size in pixels, and pixels per
    // millimetre at zoom 1. The fitting modes need it.
    void setViewport(QSizeF sizePx, double pxPerMm);
    // The zoom actually shown for a sheet of `sheetMm`.
    double effectiveZoom(QSizeF sheetMm) const;
    // What zoomIn/zoomOut step from: the zoom of the current sheet.
    void setCurrentSheet(QSizeF sheetMm) { m_sheet = sheetMm; }

signals:
    void changed();

private:
    int m_pageCount = 0;
    int m_page = 0;
    ZoomMode m_mode = ZoomMode::Factor;
    double m_factor = 1.0;
    QSizeF m_viewport{800, 600};
    double m_pxPerMm = 96 / 25.4;
    QSizeF m_sheet{210, 297};
};
