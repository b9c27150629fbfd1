/*
 * Turns a layout and the journal's graduates into prepared pages of one shared report. The
 * constructor hooks datasets, callbacks and handlers into that report and the destructor takes
 * them out again. A print loads the layout first. PrintSelected then loads a card and prepares
 * once for each valid row, while PrintJournal prepares a single time over all graduates. The
 * variables and the list sources read the same m_card, so whichever card is loaded there decides
 * what they yield.
 */
#include "printing/DocumentPrinter.h"

#include "core/Prompter.h"
#include "journal/GraduateSelection.h"
#include "printing/ReverseSideBands.h"
#include "printing/StudentsRowSource.h"
#include "report/Report.h"
#include "report/ReportText.h"
#include "report/ReportValueResolver.h"

#include <QFileInfo>

#include <algorithm>

// The lists and the variables are given m_inputs.marks, not inputs.marks: ListSources keeps a
// reference, which must point at this object's own copy. That is also why m_inputs is declared
// ahead of them.
DocumentPrinter::DocumentPrinter(Report &report, const Inputs &inputs, Prompter &prompter)
    : m_report(report)
    , m_inputs(inputs)
    , m_prompter(prompter)
    , m_card(inputs.students, inputs.loadCard)
    , m_variables({inputs.students, m_card, inputs.journalProperties, inputs.settings, m_inputs.marks,
                   m_inputs.entranceTests},
                  prompter)
    , m_lists(m_card, inputs.journalProperties, m_inputs.marks)
    , m_students(&inputs.students)
{
    m_students.addTo(m_report);
    m_lists.addTo(m_report);
    m_report.setVariableCallback(
        [this](const QString &name, QVariant &value) { m_variables.frxReport1GetValue(name, value); });
    m_report.setBeginDocumentHandler(
        [this] { ReverseSideBands::frxReport1BeginDoc(m_report, m_inputs.settings); });
    // A box per fault would stack under the progress window: the faults are kept and
    // told once the preparation is over.
    m_report.setErrorHandler([this](const QString &message) {
        if (!m_errors.contains(message))
            m_errors << message;
    });
    m_variables.setErrorSink([this](const QString &message) { m_report.reportError(message); });
    m_variables.setTextExpander([this](const QString &text) {
        ReportValueResolver values(m_report);
        QStringList errors;
        const QString expanded = ReportText(text).evaluate(values, false, &errors);
        for (const QString &e : std::as_const(errors))
            m_report.reportError(QStringLiteral("Ошибка в тексте QR-кода: ") + e);
        return expanded;
    });
}

DocumentPrinter::~DocumentPrinter()
{
    // The callbacks capture this and the datasets belong to members, so the report, which outlives
    // the printer, must drop them before those members are destroyed.
    m_report.setVariableCallback({});
    m_report.setBeginDocumentHandler({});
    m_report.setErrorHandler({});
    m_lists.removeFrom(m_report);
    m_students.removeFrom(m_report);
}

QString DocumentPrinter::missingLayoutMessage(const QString &path)
{
    return QStringLiteral("Файл \"%1\" не найден, переустановите приложение").arg(path);
}

bool DocumentPrinter::loadLayout(const QString &path)
{
    const ReportLoadResult loaded = m_report.load(path);
    if (!loaded.existed()) {
        m_errors << missingLayoutMessage(path);
        return false;
    }
    if (!loaded.ok()) {
        m_errors << loaded.error;
        return false;
    }
    return true;
}

QList<int> DocumentPrinter::rowsToPrint(int rowCount, const QList<int> &checkedRows, int selectedRow)
{
    return GraduateSelection::rowsToPrint(rowCount, checkedRows, selectedRow);
}

bool DocumentPrinter::PrintSelected(const QString &layoutPath, const QList<int> &rows, const Progress &progress)
{
    if (!loadLayout(layoutPath))
        return false;
    // The name the preview shows and proposes for a PDF: the document's, and the
    // graduate's when there is one ("Диплом ФГОС ВПО - Иванов Иван Иванович").
    const QString document = QFileInfo(layoutPath).completeBaseName();
    m_report.name = document;
    bool firstDocument = true;
    int done = 0;
    for (int row : rows) {
        // Rows outside the list are skipped without counting as done: rows {0, 9, 2} of 5
        // graduates report progress 1 of 3, then 2 of 3.
        if (row < 0 || row >= m_inputs.students.rowCount())
            continue;
        // Rows count from 0 and card positions from 1. The card must be loaded before its FIOEdit
        // is read for the name below.
        m_card.load(row + 1);
        m_report.name = firstDocument ? document + QStringLiteral(" - ") + m_card.value(QStringLiteral("FIOEdit"))
                                      : document;
        // False for the first document and true for later ones, which join the pages already
        // prepared.
        m_report.prepare(!firstDocument);
        firstDocument = false;
        if (progress && !progress(++done, int(rows.size())))
            return false;
    }
    return true;
}

bool DocumentPrinter::PrintJournal(const QString &layoutPath)
{
    // An empty journal gets row -1, so no graduate is current.
    m_inputs.students.setCurrentRow(m_inputs.students.rowCount() > 0 ? 0 : -1);
    if (!loadLayout(layoutPath))
        return false;
    m_report.name = QFileInfo(layoutPath).completeBaseName();
    // The engine walks the graduates itself: every card is read anew, none kept from before.
    m_card.reset();
    m_report.prepare();
    return true;
}
