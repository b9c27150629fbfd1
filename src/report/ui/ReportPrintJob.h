#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>

class PreparedDocument;
class PrinterPaper;
class QPrinter;

// Prints prepared pages in full-page mode, so the printer's own margins never
// shift the layout: every sheet on paper of its own size and orientation, asked of the
// printer before anything is printed, everything moved by the printer's offset. The
// scanned blank is printed only for a proof.
class ReportPrintJob {
public:
    struct Options {
        QString title;              // the print job's name
        QPointF offsetMm;           // on the document as it is read: x to its right, y toward its foot
        bool withBackground = false;
        // The user chose other paper in the print dialog: it is kept when every sheet
        // fits on it (each printed from the paper's top-left corner), else refused.
        bool onChosenPaper = false;
        // What the printer takes; null: what its driver tells (PrinterPaper::of).
        const PrinterPaper *paper = nullptr;
    };

    // Prints the pages the printer's range asks for (all by default). False, with a
    // Russian message in `error` and nothing printed, when the printer cannot take the
    // sheets' paper or cannot be started.
    static bool print(const PreparedDocument &document, QPrinter &printer, const Options &options,
                      QString *error = nullptr);

    // Sets `printer` to full page on paper of a sheet of `sheetMm` (as read: wider than
    // high is landscape), as the print dialog should show it. False when it is not kept.
    static bool setSheet(QPrinter &printer, QSizeF sheetMm);
    // Whether the printer's paper is that of a sheet of `sheetMm`, size and orientation.
    static bool hasSheet(const QPrinter &printer, QSizeF sheetMm);
    // "290 × 205 мм, альбомная ориентация"
    static QString sheetText(QSizeF sheetMm);
    // Why the paper set on `printer` (chosen in the print dialog) cannot take the pages
    // `first`..`last` of `document`, or empty when every one fits on it.
    static QString chosenPaperRefusal(const PreparedDocument &document, const QPrinter &printer, int first = 0,
                                      int last = -1);
};
