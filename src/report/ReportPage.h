#pragma once

#include "report/DecodedImage.h"
#include "report/ReportObject.h"

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>

// One page of a layout: the sheet, its margins, an optional background picture
// (a scan of the blank form) and the objects standing on it: bands and
// free-standing memos, lines and pictures.
class ReportPage : public ReportObject {
public:
    enum class Orientation { Portrait, Landscape };

    ReportPage();

    Kind kind() const override { return Kind::Page; }
    QString className() const override { return QStringLiteral("Page"); }
    std::unique_ptr<ReportObject> clone() const override;

    // Paper as given in portrait (width <= height is not enforced), millimetres.
    QSizeF paperSizeMm{210, 297};
    Orientation orientation = Orientation::Portrait;
    QMarginsF marginsMm{10, 10, 10, 10};
    // Data bands run in this many columns, each `columnWidthMm` to the right of the
    // one before (a folded sheet prints its list on both halves); 1 for none.
    int columns = 1;
    double columnWidthMm = 0;

    QByteArray backgroundImage;         // bytes of an image file; empty when none
    bool printBackground = false;       // the scan normally shows on screen only
    // The scan's size on the sheet from its top-left corner; empty stretches it
    // over the whole sheet (layouts written before the size could be given).
    QSizeF backgroundSizeMm;
    bool backgroundVisible = true;      // hidden scans stay in the layout but are not drawn

    // The sheet as it lies for printing: width and height swapped in landscape.
    QSizeF sheetSizeMm() const;
    // The area inside the margins, millimetres from the sheet's top-left corner.
    QRectF areaMm() const;
    // Where the scan lies on the sheet, millimetres.
    QRectF backgroundRectMm() const;

    const QImage &background() const { return m_decoded.of(backgroundImage); }

private:
    DecodedImage m_decoded;
};
