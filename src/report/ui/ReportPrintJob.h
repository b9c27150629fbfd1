#pragma once

#include <QPointF>
#include <QString>

class PreparedDocument;
class QPrinter;

// Prints prepared pages in full-page mode, so the printer's own margins never
// shift the layout: every sheet at its own size and orientation, everything moved
// by the printer's offset. The scanned blank is printed only for a proof.
class ReportPrintJob {
public:
    struct Options {
        QString title;              // the print job's name
        QPointF offsetMm;           // on the paper as it feeds, upright: x to the right, y down
        bool withBackground = false;
    };

    // Prints the pages the printer's range asks for (all by default). False, with
    // a Russian message in `error`, when the printer cannot be started.
    static bool print(const PreparedDocument &document, QPrinter &printer, const Options &options,
                      QString *error = nullptr);
};
