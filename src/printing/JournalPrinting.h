#pragma once

#include "printing/DocumentPrinter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class JournalStore;
class JournalMarkLists;
class Prompter;
class Report;
class TSettings;

// The road of a print from an open journal: the graduates in list order, their cards
// from the journal, the journal's mark lists, the layout of the document, and the
// documents prepared into the report. The main window and gradix-cli both print
// through it; showing or writing the pages is theirs.
//
//     JournalPrinting printing(journal, mainSettings, marks, report, prompter);
//     if (printing.printSelected(9, rows, selectSql))
//         windows.showPreview();
class JournalPrinting {
public:
    JournalPrinting(JournalStore &journal, const TSettings &mainSettings, const JournalMarkLists &marks,
                    Report &report, Prompter &prompter);
    ~JournalPrinting();

    // Per-graduate printing of document `number` for `rows` (0-based rows of the main
    // list, in list order) with the layout at `layoutPath` (empty: the document's
    // layout in the user data folder). `selectSql` reads the graduates in list order.
    bool printSelected(int number, const QList<int> &rows, const QString &selectSql,
                       const DocumentPrinter::Progress &progress = {}, const QString &layoutPath = {});
    // Per-graduate printing for every graduate of the journal.
    bool printEveryGraduate(int number, const QString &selectSql, const DocumentPrinter::Progress &progress = {},
                            const QString &layoutPath = {});
    // Whole-journal printing of document `number` (register book, list of graduates).
    // The register book lists the graduates in the order of their registration numbers.
    bool printJournal(int number, const QString &selectSql, const QString &layoutPath = {});

    // Faults met while preparing (values that could not be worked out, cards that could
    // not be read, faults of the layout) are not shown as they come, which would stack
    // boxes under a progress window: they are kept, each once. takeErrors() hands them
    // over; tellErrors() shows them in one message (nothing when there were none).
    QStringList takeErrors();
    void tellErrors();
    static QString errorsMessage(const QStringList &errors);

    // The graduates as last read, for callers that need the count.
    int graduateCount() const;

    // The mark lists of the journal's template (the defaults where it lacks them).
    static JournalMarkLists journalMarkLists(const TSettings &mainSettings, const TSettings &journalProperties);
    // The card of the graduate at `position` (counted from 1) of `students`, read from the
    // journal through the field-type map; the rows' cursor stays where it was. Raises
    // JournalError.
    static TSettings loadCardAt(JournalStore &journal, StudentsRowSource &students, int position,
                                const TSettings &fieldTypeMap);
    // The graduates in the order of their registration numbers (see RegisterBookOrder).
    static void putInRegisterOrder(StudentsRowSource &students);

private:
    // Reads the graduates and the field-type map of one printing.
    bool readGraduates(const QString &selectSql);
    DocumentPrinter &printer();

    JournalStore &m_journal;
    const TSettings &m_settings;
    const JournalMarkLists &m_marks;
    Report &m_report;
    Prompter &m_prompter;
    std::unique_ptr<StudentsRowSource> m_students;
    std::unique_ptr<DocumentPrinter> m_printer;
    TSettings m_fieldTypeMap;
    QStringList m_errors;
};
