/*
 * Keeps the current page and the zoom, and emits changed() when either may look different. The
 * zoom is a stored factor or, in the fitting modes, is worked out by effectiveZoom from the
 * viewport and the sheet. zoomIn and zoomOut start from that effective value and leave a fixed
 * factor behind.
 */
#include "report/ui/PreviewNavigator.h"

#include <algorithm>
#include <array>

// Steps of "zoom in" and "zoom out", as a user expects them from office programs.
static constexpr std::array<double, 12> zoomSteps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0};

// Room left around the sheet by the fitting modes, pixels.
static constexpr double fitMarginPx = 16;

void PreviewNavigator::setPageCount(int count)
{
    m_pageCount = std::max(0, count);
    // With no pages the range shrinks to 0..0, so the current page is 0 even then.
    m_page = std::clamp(m_page, 0, std::max(0, m_pageCount - 1));
    emit changed();
}

void PreviewNavigator::setCurrentPage(int page)
{
    const int clamped = std::clamp(page, 0, std::max(0, m_pageCount - 1));
    if (clamped == m_page)
        return;
    m_page = clamped;
    emit changed();
}

void PreviewNavigator::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    emit changed();
}

void PreviewNavigator::setZoomFactor(double factor)
{
    m_factor = std::clamp(factor, minZoom, maxZoom);
    m_mode = ZoomMode::Factor;
    emit changed();
}

void PreviewNavigator::zoomIn()
{
    const double now = effectiveZoom(m_sheet);
    // The 1e-6 stops a zoom already on a step from finding itself: 1.0 goes to 1.25, while a
    // fitted 0.97 goes to 1.0.
    const auto next = std::find_if(zoomSteps.begin(), zoomSteps.end(), [now](double s) { return s > now + 1e-6; });
    setZoomFactor(next == zoomSteps.end() ? maxZoom : *next);
}

void PreviewNavigator::zoomOut()
{
    const double now = effectiveZoom(m_sheet);
    const auto prev = std::find_if(zoomSteps.rbegin(), zoomSteps.rend(), [now](double s) { return s < now - 1e-6; });
    setZoomFactor(prev == zoomSteps.rend() ? minZoom : *prev);
}

void PreviewNavigator::setViewport(QSizeF sizePx, double pxPerMm)
{
    if (sizePx == m_viewport && pxPerMm == m_pxPerMm)
        return;
    m_viewport = sizePx;
    m_pxPerMm = pxPerMm;
    if (m_mode != ZoomMode::Factor)
        emit changed();
}

double PreviewNavigator::effectiveZoom(QSizeF sheetMm) const
{
    if (m_mode == ZoomMode::Factor || sheetMm.isEmpty())
        return m_factor;
    // In an 800 × 600 viewport at 96 dpi, A4 gives about 0.97 by width and 0.51 by height. A
    // viewport narrower than the two margins gives a negative value, which the clamp lifts to
    // minZoom.
    const double byWidth = (m_viewport.width() - 2 * fitMarginPx) / (sheetMm.width() * m_pxPerMm);
    const double byHeight = (m_viewport.height() - 2 * fitMarginPx) / (sheetMm.height() * m_pxPerMm);
    const double z = m_mode == ZoomMode::PageWidth ? byWidth : std::min(byWidth, byHeight);
    return std::clamp(z, minZoom, maxZoom);
}
