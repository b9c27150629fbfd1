/*
 * Ties one report object to its modal windows and to the printer. The preview and designer dialogs
 * live on the stack and run through exec(), so each call returns after its window closes. Printer
 * offsets come from the caller's store, or from m_ownOffsets when the constructor got null.
 */
#include "report/ui/ReportWindows.h"

#include "core/Prompter.h"
#include "report/Report.h"
#include "report/ui/ReportDesignerDialog.h"
#include "report/ui/ReportPreviewDialog.h"
#include "report/ui/ReportPrintJob.h"

#include <QPrinter>

ReportWindows::ReportWindows(Report &report, Prompter &prompter, PrinterOffsets *offsets)
    : m_report(report), m_prompter(prompter), m_offsets(offsets ? offsets : &m_ownOffsets)
{
}

void ReportWindows::setReportName(const QString &name)
{
    m_report.name = name;
}

void ReportWindows::showPreview(QWidget *parent)
{
    ReportPreviewDialog dialog(m_report, *m_offsets, m_prompter, parent);
    dialog.exec();
}

void ReportWindows::prepareAndShowPreview(QWidget *parent)
{
    m_report.prepare(false);
    showPreview(parent);
}

bool ReportWindows::print(QPrinter *printer)
{
    QPrinter defaultPrinter(QPrinter::HighResolution);
    QPrinter &target = printer ? *printer : defaultPrinter;
    ReportPrintJob::Options options;
    options.title = m_report.name;
    // Looked up by the name of the printer in use, so the default printer gets its own offset too.
    options.offsetMm = m_offsets->offsetMm(target.printerName());
    QString error;
    if (!ReportPrintJob::print(m_report.preparedDocument(), target, options, &error)) {
        m_prompter.message(error);
        return false;
    }
    return true;
}

void ReportWindows::showDesigner(QWidget *parent)
{
    ReportDesignerDialog dialog(m_report, m_prompter, parent);
    dialog.exec();
}
