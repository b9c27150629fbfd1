/*
 * Runs a print from the open journal to the finished pages. The check may refuse it,
 * JournalPrinting prepares the documents into the shared report, and finish() closes the run. Both
 * print commands end in finish(), so the count, the done callback, the faults and the preview come
 * in the same order for either.
 */
#include "printing/PrintRun.h"

#include "core/UserDataFolder.h"
#include "journal/JournalStore.h"
#include "printing/DocumentKinds.h"
#include "printing/FactoryLayouts.h"
#include "printing/JournalPrinting.h"

PrintRun::PrintRun(JournalStore &journal, const TSettings &mainSettings, const JournalMarkLists &marks,
                   Report &report, Prompter &prompter)
    : m_journal(journal), m_settings(mainSettings), m_marks(marks), m_report(report), m_prompter(prompter)
{
}

bool PrintRun::isWholeJournal(int number)
{
    return number == DocumentKinds::RegisterBook || number == DocumentKinds::GraduateList;
}

bool PrintRun::isCheckedBeforePrinting(int number)
{
    return number != DocumentKinds::CheckDraft && number != DocumentKinds::GraduateList;
}

PrintRun::Outcome PrintRun::print(int number, const QList<int> &rows, const QString &selectSql)
{
    if (!m_journal.isOpen())
        return Failed;
    // A spoiled blank has to be written off: what would spoil one is shown first.
    if (isCheckedBeforePrinting(number) && !check(number, rows, selectSql))
        return Refused;
    JournalPrinting printing(m_journal, m_settings, m_marks, m_report, m_prompter);
    // A whole-journal document is prepared without `rows`; only the check has seen them.
    const bool prepared = isWholeJournal(number)
                              ? printing.printJournal(number, selectSql, m_layout)
                              : printing.printSelected(number, rows, selectSql, m_progress, m_layout);
    return finish(prepared, printing);
}

bool PrintRun::check(int number, const QList<int> &rows, const QString &selectSql)
{
    return !m_check || m_check(number, rows, selectSql);
}

PrintRun::Outcome PrintRun::printEveryGraduate(int number, const QString &selectSql)
{
    if (!m_journal.isOpen())
        return Failed;
    JournalPrinting printing(m_journal, m_settings, m_marks, m_report, m_prompter);
    return finish(printing.printEveryGraduate(number, selectSql, m_progress, m_layout), printing);
}

PrintRun::Outcome PrintRun::finish(bool prepared, JournalPrinting &printing)
{
    m_graduates = printing.graduateCount();
    if (m_done)
        m_done();
    // Faults are told before the result is looked at, so a failed preparation is explained too,
    // and the preview opens after them.
    printing.tellErrors();
    if (!prepared)
        return Failed;
    if (m_preview)
        m_preview(m_report);
    return Printed;
}

QStringList PrintRun::prepareUserData()
{
    // The folder is made before the layouts are installed, and the problems of both steps go into
    // one list.
    QStringList problems = UserDataFolder::prepare();
    problems += FactoryLayouts::install(UserDataFolder::read());
    return problems;
}
