#pragma once

#include "report/ui/PrinterOffsets.h"

#include <QString>

class Prompter;
class QPrinter;
class QWidget;
class Report;

// What the program asks of the report engine's windows, for one report object:
// the modal preview of the prepared pages, preparing and previewing in one call,
// printing, the modal designer, and the report's name (the print job's title).
class ReportWindows {
public:
    // `offsets` null: the per-printer offsets of the per-user settings store.
    ReportWindows(Report &report, Prompter &prompter, PrinterOffsets *offsets = nullptr);

    void setReportName(const QString &name);

    // Shows the pages prepared so far, modally.
    void showPreview(QWidget *parent = nullptr);
    // Prepares, discarding the pages prepared before, then shows the preview.
    void prepareAndShowPreview(QWidget *parent = nullptr);
    // Prints the prepared pages without a dialog: to `printer`, or to the system's
    // default printer when none is given, with that printer's offset. Failures are
    // told to the user; the answer says whether it printed.
    bool print(QPrinter *printer = nullptr);
    // Opens the designer modally on the loaded layout. Saving there rewrites the
    // layout file and reloads the report from it; unsaved changes are dropped.
    void showDesigner(QWidget *parent = nullptr);

    PrinterOffsets &offsets() { return *m_offsets; }

private:
    Report &m_report;
    Prompter &m_prompter;
    PrinterOffsets m_ownOffsets;
    PrinterOffsets *m_offsets;
};
