#pragma once

#include "report/ReportFont.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

// Prepared pages are lists of primitives positioned in millimetres from the
// sheet's top-left corner. Text is already broken into lines, so every output
// (preview, printer, PDF) shows exactly the same thing.

struct PreparedTextLine {
    QPointF baselineMm;     // left end of the line's baseline
    QString text;
};

struct PreparedText {
    QRectF boxMm;           // the memo's box, for hit testing and outlines
    ReportFont font;        // as the layout names it
    QString family;         // the family actually used (see FontResolver)
    QList<PreparedTextLine> lines;
    // What the text needs, insets included, so a caller can tell a text that does
    // not fit its box (overflowing text is drawn, not clipped): the widest printed
    // line by all printed lines, and the widest paragraph had it not been wrapped.
    QString objectName;     // the memo that printed it
    QSizeF textSizeMm;
    double unwrappedWidthMm = 0;
    int lineCount = 0;      // printed lines, empty ones included
};

struct PreparedLine {
    QPointF fromMm;
    QPointF toMm;
    double widthMm = 0;
};

struct PreparedImage {
    QRectF rectMm;
    QImage image;
    bool previewOnly = false;   // a blank's scan: shown on screen, never printed
};

// A QR code: its dark modules as filled squares (runs along a row joined into one
// rectangle), drawn as one black path so no seams show between neighbours.
struct PreparedBarcode {
    QRectF rectMm;              // the symbol with its quiet zone
    QList<QRectF> darkMm;
    QString objectName;         // the object that printed it
    QString text;               // what it encodes
    double moduleMm = 0;        // the side of one module
};

using PreparedItem = std::variant<PreparedText, PreparedLine, PreparedImage, PreparedBarcode>;

struct PreparedPage {
    QSizeF sizeMm;
    std::vector<PreparedItem> items;
    // The layout page it was prepared from, and the rows of master data bands placed on
    // it: a layout page that runs on to more sheets than one says how many rows went on.
    QString layoutPage;
    int dataRows = 0;
};

class PreparedDocument {
public:
    QList<PreparedPage> pages;
    // Faults met while preparing (expressions that failed, unknown datasets, ...).
    QStringList warnings;
    // Fonts that were not installed and what stood in for them: "Arial → Liberation Sans".
    QStringList fontSubstitutions;

    void clear();
    bool isEmpty() const { return pages.isEmpty(); }

    // A readable listing of every page and primitive, for tests and debugging.
    QString dump() const;
};
