/*
 * Gives the layout tuning windows access to the main list, previews and the designer. A single
 * layout is previewed by the ordinary printing code, which works from a scratch file and hands the
 * prepared report back to a callback that shows it. A free report is instead prepared here with
 * temporary student data sets. Both borrow the caller's report, so what they attach or change is
 * undone once the preview closes.
 */
#include "app/MainTuningHost.h"

#include "help/ApplicationHelp.h"
#include "help/HelpKeywords.h"

#include "app/DialogRunner.h"
#include "cards/JournalMarkLists.h"
#include "core/Prompter.h"
#include "journal/GraduateSelection.h"
#include "journal/JournalError.h"
#include "journal/JournalStore.h"
#include "session/JournalSession.h"
#include "printing/DocumentKinds.h"
#include "printing/JournalPrinting.h"
#include "printing/PrintRun.h"
#include "printing/StudentDataSets.h"
#include "printing/StudentsRowSource.h"
#include "report/Report.h"
#include "report/ui/ReportDesignerDialog.h"
#include "report/ui/ReportPreviewDialog.h"

#include <QTemporaryDir>

MainTuningHost::MainTuningHost(JournalSession &session, GraduateSelection &list, QWidget *parent,
                               PrinterOffsets &offsets)
    : m_session(session), m_list(list), m_parent(parent), m_offsets(offsets)
{
}

int MainTuningHost::graduateCount() const
{
    // With the journal closed the count is 0, whatever rows the list still holds.
    return m_session.journal().isOpen() ? m_list.rowCount() : 0;
}

int MainTuningHost::selectedGraduate() const
{
    return m_list.currentRow();
}

void MainTuningHost::selectGraduate(int row)
{
    m_list.selectRow(row);
}

void MainTuningHost::showPreview(Report &report)
{
    ReportPreviewDialog preview(report, m_offsets, m_session.prompter(), m_parent);
    preview.setObjectName(QStringLiteral("PreviewForm"));
    ApplicationHelp::installF1(&preview, [] { return HelpKeywords::PreviewKeyword; });
    // The dialog lives on the stack, so exec() has to finish before this method returns; callers
    // rely on that to clean up after the preview.
    m_session.dialogRunner()->exec(preview);
}

void MainTuningHost::previewLayout(Report &report, int documentNumber, int row)
{
    JournalStore &journal = m_session.journal();
    if (!journal.isOpen())
        return;
    // Printing reads its layout from a file: the unsaved layout goes through a scratch
    // copy, and the report gets its own file name back afterwards.
    const QString ownFile = report.fileName();
    // The snapshot keeps unsaved edits, which are put back at the end.
    const QByteArray layout = report.toXml();
    // The folder and the scratch file vanish when this method returns, so they outlast the print
    // run.
    QTemporaryDir scratch;
    // Named as the document: the preview and its PDF take their name from the file.
    const QString scratchFile = scratch.filePath(DocumentKinds::DocumentName(documentNumber) + QStringLiteral(".fr3"));
    QString error;
    // The folder is tested first; if it could not be created, save() is not tried and `error`
    // stays empty, which selects the general message.
    if (!scratch.isValid() || !report.save(scratchFile, &error)) {
        m_session.prompter().message(error.isEmpty() ? QStringLiteral("Не удалось подготовить просмотр макета") : error);
        return;
    }
    const JournalMarkLists marks = JournalPrinting::journalMarkLists(m_session.mainSettings(), journal.properties());
    {
        // The inner block ends the run before the report is reloaded.
        PrintRun run(journal, m_session.mainSettings(), marks, report, m_session.prompter());
        run.setLayout(scratchFile);
        run.setPreview([this](Report &prepared) { showPreview(prepared); });
        // A whole-journal list previews with the whole group; a document with the graduate.
        run.print(documentNumber, {row},
                  m_session.listStatement());
    }
    // The order matters: load() brings back the file name together with the saved contents, then
    // loadXml() lays the unsaved layout over them. Reversed, the edits would be lost.
    report.load(ownFile);
    report.loadXml(layout);
}

void MainTuningHost::previewReport(Report &report)
{
    JournalStore &journal = m_session.journal();
    // Stays without rows when no journal is open; the preview is still shown.
    StudentsRowSource students;
    if (journal.isOpen()) {
        try {
            students.load(journal.workQuery(),
                          m_session.listStatement());
        } catch (const JournalError &e) {
            m_session.prompter().message(e.text());
            return;
        }
        // The main list may have no current row or a larger one: with 5 students, -1 becomes 0 and
        // 7 becomes 4. The row check keeps the upper bound from being -1.
        if (students.rowCount() > 0)
            students.setCurrentRow(qBound(0, selectedGraduate(), students.rowCount() - 1));
    }
    // Declared after `students`, which it points to, so it is destroyed first.
    StudentDataSets dataSets(&students);
    dataSets.addTo(report);
    report.prepare(false);
    showPreview(report);
    // Waits until the preview has closed, then detaches the data sets before these local objects
    // go away.
    dataSets.removeFrom(report);
}

void MainTuningHost::openDesigner(Report &report)
{
    ReportDesignerDialog designer(report, m_session.prompter(), m_parent);
    designer.setObjectName(QStringLiteral("DesignerForm"));
    ApplicationHelp::installF1(&designer, [] { return HelpKeywords::DesignerKeyword; });
    m_session.dialogRunner()->exec(designer);
}
