/*
 * Runs the print check against an open journal. run loads the graduates, then takes one of two
 * paths. The register book and the graduate list are checked for empty dates, the book also for
 * its registration numbers; other documents go through PrintCheck, which prepares them. Both paths
 * read cards through one loader, which turns a journal exception into a remembered error, so
 * loadError has to be examined after the cards have been read.
 */
#include "print_check/JournalCheck.h"

#include "cards/JournalMarkLists.h"
#include "journal/JournalError.h"
#include "journal/JournalStore.h"
#include "journal/BatchReading.h"
#include "journal/FrdoStore.h"
#include "journal/JournalProperties.h"
#include "journal/RecordWriter.h"
#include "print_check/CardChecker.h"
#include "print_check/PrintCheck.h"
#include "print_check/PrintedFields.h"
#include "report/Report.h"
#include "print_check/RegisterBookCheck.h"

#include <QFileInfo>
#include "printing/DocumentKinds.h"
#include "printing/JournalPrinting.h"
#include "printing/StudentsRowSource.h"

// Both arguments are kept by reference and must outlive this object.
JournalCheck::JournalCheck(JournalStore &journal, const TSettings &mainSettings)
    : m_journal(journal), m_settings(mainSettings)
{
}

bool JournalCheck::run(int number, const QList<int> &rows, const QString &selectSql, const QString &layoutPath)
{
    // The results of an earlier run are dropped first, so a run that fails early leaves no old
    // findings beside its error.
    m_findings.clear();
    m_error.clear();
    m_checked = 0;
    if (!m_journal.isOpen()) {
        m_error = QStringLiteral("Журнал не открыт.");
        return false;
    }
    StudentsRowSource students;
    try {
        students.load(m_journal.workQuery(), selectSql);
    } catch (const JournalError &e) {
        m_error = e.text();
        return false;
    }

    QString loadError;
    JournalStore &journal = m_journal;
    // Read once for the whole run and shared by all card loads.
    const TSettings fieldTypeMap = RecordWriter::readFieldTypeMap();
    auto loader = [&journal, &students, &loadError, &fieldTypeMap](int position) {
        try {
            TSettings card = JournalPrinting::loadCardAt(journal, students, position, fieldTypeMap);
            // A duplicate is checked against its original, whose data the register's tab holds.
            if (card.GetValue(QStringLiteral("DublicatCB")).trimmed() == QLatin1String("1")) {
                // Positions count from 1 and rows from 0. The current row is put back before the
                // register data is read, so an exception there cannot leave the shared row source
                // on another graduate.
                const int previous = students.currentRow();
                students.setCurrentRow(position - 1);
                const QString id = students.value(QStringLiteral("id")).toString();
                students.setCurrentRow(previous);
                FrdoStore::appendTo(journal.workQuery(), id, card);
            }
            return card;
        } catch (const JournalError &e) {
            // Only the first error is kept. The empty card returned here lets the caller's loop go
            // on, and run fails afterwards.
            if (loadError.isEmpty())
                loadError = e.text();
            return TSettings();
        }
    };

    if (number == DocumentKinds::RegisterBook || number == DocumentKinds::GraduateList) {
        // Without its layout the document cannot be printed; printing itself says so.
        const QString layout = layoutPath.isEmpty() ? DocumentKinds::LayoutPath(number) : layoutPath;
        Report report;
        if (!QFileInfo::exists(layout) || !report.load(layout).ok()) {
            m_error = QStringLiteral("Файл \"%1\" не найден, переустановите приложение").arg(layout);
            return false;
        }
        if (number == DocumentKinds::RegisterBook) {
            // The book is the whole journal: its lines against the registration numbers.
            QList<RegisterBookCheck::Graduate> graduates;
            for (int r = 0; r < students.rowCount(); ++r) {
                students.setCurrentRow(r);
                auto text = [&students](const char *column) {
                    // A database null becomes an empty string.
                    const QVariant v = students.value(QString::fromLatin1(column));
                    return v.isNull() ? QString() : v.toString();
                };
                graduates.append({r, text("FIO"), text("diplom_regnum")});
            }
            const int firstLine =
                m_journal.properties().GetValue(QString::fromLatin1(JournalProperties::firstNumber)).toInt();
            m_findings = RegisterBookCheck::find(graduates, firstLine > 0 ? firstLine : 1);
        }
        // Plain paper, not a blank: a date a card lacks leaves an empty place, which is told.
        const PrintedFields printed = PrintedFields::of(report);
        // The object lives to the end of the block and so spans all the card loads below.
        const BatchReading reading(m_journal.workQuery());
        for (int r = 0; r < students.rowCount(); ++r)
            m_findings += CardChecker::emptyDates(loader(r + 1), r, printed, PrintFinding::Severity::Warning);
        // Findings made from the empty cards of failed loads would mislead, so one failed load
        // fails the run.
        if (!loadError.isEmpty()) {
            m_error = loadError;
            return false;
        }
        PrintFindingOrder::sort(m_findings);
        m_checked = students.rowCount();
        return true;
    }

    const JournalMarkLists marks = JournalPrinting::journalMarkLists(m_settings, m_journal.properties());

    // An empty selection is widened to all rows here because PrintCheck itself takes an empty list
    // as no documents.
    QList<int> chosen = rows;
    if (chosen.isEmpty())
        for (int r = 0; r < students.rowCount(); ++r)
            chosen << r;

    // The loader captures locals of this method by reference, so the check must not outlive the
    // call.
    PrintCheck check({students, loader, m_journal.properties(), m_settings, marks.markList(), marks.entranceList()});
    // For the draft, rows that run on to further sheets are not counted as overflow.
    check.setSheetsAreBlanks(number != DocumentKinds::CheckDraft);
    const BatchReading reading(m_journal.workQuery());
    const bool ok = check.run(layoutPath.isEmpty() ? DocumentKinds::LayoutPath(number) : layoutPath, chosen);
    if (!ok) {
        m_error = check.error();
        return false;
    }
    if (!loadError.isEmpty()) {
        m_error = loadError;
        return false;
    }
    m_findings = check.findings();
    // Rows out of range are not counted, as PrintCheck passes over them too.
    for (int r : std::as_const(chosen))
        if (r >= 0 && r < students.rowCount())
            ++m_checked;
    return true;
}
