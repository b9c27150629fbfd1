/*
 * Runs the journal check for chosen graduates and shows its findings in a dialog, either as a gate
 * before printing or as a command of its own. In both cases a finding can open the graduate's
 * card, after which the check is run again so that the open dialog shows what remains. The gate
 * answers whether printing may go on; the command answers which document was chosen last. The card
 * opener has to be set beforehand for those requests to have an effect.
 */
#include "app/PrintCheckFlow.h"

#include "app/DialogRunner.h"
#include "app/TPrintCheckForm.h"
#include "core/Prompter.h"
#include "print_check/JournalCheck.h"
#include "printing/DocumentKinds.h"

#include <QApplication>
#include <QComboBox>

namespace {

// Preparing every chosen document takes a moment on a big group.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each one set must be restored once. The destructor
    // does this on early returns too, and copying is forbidden because a copy would restore twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

PrintCheckFlow::PrintCheckFlow(JournalStore &journal, const TSettings &mainSettings, DialogRunner &dialogs,
                               Prompter &prompter, QWidget *parent)
    : m_journal(journal), m_settings(mainSettings), m_dialogs(dialogs), m_prompter(prompter), m_parent(parent)
{
}

QList<std::pair<int, QString>> PrintCheckFlow::documents()
{
    QList<std::pair<int, QString>> list;
    for (int number : {DocumentKinds::Diploma, DocumentKinds::SupplementFront, DocumentKinds::SupplementBack,
                       DocumentKinds::SupplementBackFgos, DocumentKinds::SpoDiploma2023,
                       DocumentKinds::SpoSupplement2023, DocumentKinds::RegisterBook, DocumentKinds::GraduateList})
        list.append({number, DocumentKinds::DocumentName(number)});
    return list;
}

bool PrintCheckFlow::beforePrinting(int number, const QList<int> &rows, const QString &selectSql)
{
    if (number == DocumentKinds::CheckDraft || rows.isEmpty())
        return true;
    JournalCheck check(m_journal, m_settings);
    {
        // The block ends before the dialog opens, so the user does not get the wait cursor there.
        WaitCursor wait;
        if (!check.run(number, rows, selectSql))
            return true;    // printing itself reports a missing layout or an unreadable journal
    }
    if (check.findings().isEmpty())
        return true;

    TPrintCheckForm form(m_parent);
    form.setDocuments(documents());
    form.setDocument(number);
    form.setMode(TPrintCheckForm::Mode::BeforePrinting);
    form.setWindowTitle(QStringLiteral("Проверка перед печатью - ") + DocumentKinds::DocumentName(number));
    form.setFindings(check.findings(), check.checkedCount());
    // The card opens over the findings, which stay open and show what is left once it
    // is saved.
    QObject::connect(&form, &TPrintCheckForm::cardRequested, &form, [&](int r, const QString &key, int lr) {
        // Without an opener the request is ignored and the findings stay.
        if (!m_openCard)
            return;
        m_openCard(r, key, lr);
        // A new check is made after the card call returns. If it fails, the earlier findings stay
        // on show.
        JournalCheck again(m_journal, m_settings);
        WaitCursor wait;
        if (again.run(number, rows, selectSql))
            form.setFindings(again.findings(), again.checkedCount());
    });
    // Closing the dialog in another way than accepting it stops the printing. The handler above
    // refers to local variables, which live as long as exec() runs.
    return m_dialogs.exec(form) == QDialog::Accepted;
}

int PrintCheckFlow::onDemand(int number, const QList<int> &rows, const QString &selectSql)
{
    if (rows.isEmpty()) {
        m_prompter.message(QStringLiteral("Отметьте выпускников в списке или выберите одного из них."));
        // Nothing was chosen, so the caller gets its own number back.
        return number;
    }
    TPrintCheckForm form(m_parent);
    form.setDocuments(documents());
    form.setMode(TPrintCheckForm::Mode::OnDemand);
    // A document the box does not offer is replaced by the diploma.
    if (form.documentBox()->findData(number) < 0)
        number = DocumentKinds::Diploma;
    form.setDocument(number);

    bool failed = false;
    auto runFor = [&](int document) {
        JournalCheck check(m_journal, m_settings);
        WaitCursor wait;
        if (!check.run(document, rows, selectSql)) {
            m_prompter.message(check.error());
            // Matters for the first run, which then ends the command before the dialog appears. A
            // later failure leaves the dialog open with an empty list.
            failed = true;
            form.setFindings({}, 0);
            return;
        }
        form.setFindings(check.findings(), check.checkedCount());
    };
    runFor(number);
    if (failed)
        return number;
    // Connected after the initial document is set and checked, so the setup above cannot start a
    // second check.
    QObject::connect(&form, &TPrintCheckForm::documentChosen, &form, runFor);
    QObject::connect(&form, &TPrintCheckForm::cardRequested, &form, [&](int r, const QString &key, int lr) {
        if (!m_openCard)
            return;
        m_openCard(r, key, lr);
        // Asks the form for the document, since the user may have switched from `number`
        // meanwhile.
        runFor(form.document());
    });
    m_dialogs.exec(form);
    return form.document();
}
