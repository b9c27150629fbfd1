#pragma once

#include "printing/DocumentPrinter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class JournalMarkLists;
class JournalStore;
class Prompter;
class Report;
class TSettings;

// One print of a document from the open journal, as every printing command runs it:
// the check before printing, the preparation of the documents into the report, the
// faults met told in one message, and the pages handed on. The window, the layout
// tuning and gradix-cli differ only in what they hand in: the check (a window showing
// the findings, or none), the progress, and what becomes of the pages (a preview
// dialog, a PDF file).
//
//     PrintRun run(journal, mainSettings, marks, report, prompter);
//     run.setCheck(...);                       // optional
//     run.setPreview([&](Report &r) { ... });  // optional
//     if (run.print(number, rows, selectSql) == PrintRun::Printed) ...
class PrintRun {
public:
    enum Outcome {
        Printed,    // the documents are prepared (and shown, with a preview)
        Refused,    // the check stopped it; nothing was prepared
        Failed,     // nothing could be prepared (the faults are told)
    };
    // The check before printing document `number` for `rows`: true when printing may
    // go on.
    using Check = std::function<bool(int number, const QList<int> &rows, const QString &selectSql)>;
    using Preview = std::function<void(Report &)>;

    PrintRun(JournalStore &journal, const TSettings &mainSettings, const JournalMarkLists &marks, Report &report,
             Prompter &prompter);

    void setCheck(Check check) { m_check = std::move(check); }
    void setPreview(Preview preview) { m_preview = std::move(preview); }
    // Told how far the per-graduate documents are; false stops.
    void setProgress(DocumentPrinter::Progress progress) { m_progress = std::move(progress); }
    // Called once the preparation is over, before the faults are told (a progress
    // window goes away here: a box under it could not be closed).
    void setPreparationDone(std::function<void()> done) { m_done = std::move(done); }
    // A layout file in place of the document's own.
    void setLayout(const QString &layoutPath) { m_layout = layoutPath; }

    // Document `number` for `rows` (0-based, in list order): per graduate for each of
    // them, or for the whole journal (register book, list of graduates), where `rows`
    // names the graduates the check looks at. `selectSql` reads the graduates in list
    // order.
    Outcome print(int number, const QList<int> &rows, const QString &selectSql);
    // Per-graduate document `number` for every graduate of the journal.
    Outcome printEveryGraduate(int number, const QString &selectSql);
    // The check alone, as gradix-cli check runs it: for document `number` whether or not
    // it is checked before printing. True when printing may go on (no check handed in
    // lets it); a closed journal is the check's to name.
    bool check(int number, const QList<int> &rows, const QString &selectSql);

    // Whether document `number` is checked before it goes onto blanks: everything but
    // the check draft (plain paper) and the list of graduates.
    static bool isCheckedBeforePrinting(int number);
    static bool isWholeJournal(int number);

    // What the program and gradix-cli do before their first print: the user data
    // folder made and the shipped layouts put where the print commands look for them (a
    // tuned layout stays). Answers what could not be put in place.
    static QStringList prepareUserData();

    // The graduates the last print read.
    int graduateCount() const { return m_graduates; }

private:
    Outcome finish(bool prepared, class JournalPrinting &printing);

    JournalStore &m_journal;
    const TSettings &m_settings;
    const JournalMarkLists &m_marks;
    Report &m_report;
    Prompter &m_prompter;
    Check m_check;
    Preview m_preview;
    DocumentPrinter::Progress m_progress;
    std::function<void()> m_done;
    QString m_layout;
    int m_graduates = 0;
};
