#pragma once

class QPainter;
struct PreparedPage;

// Draws prepared pages onto any QPainter device: preview widget, printer, PDF.
class ReportPainter {
public:
    // Draws `page` with the sheet's top-left corner at the painter's current
    // origin, `dotsPerMm` device pixels to the millimetre (the device's
    // resolution / 25.4, times the zoom for a preview). Images marked preview-only
    // (a blank's scan) are drawn only when `previewItems` is set.
    static void paint(QPainter &painter, const PreparedPage &page, double dotsPerMm, bool previewItems);
};
