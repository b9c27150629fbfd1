#pragma once

#include "printing/ListSources.h"
#include "printing/LoadedCard.h"
#include "printing/ReportVariables.h"
#include "printing/StudentDataSets.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class Prompter;
class Report;
class StudentsRowSource;
class TSettings;

// Prepares documents from the journal into the program's report object: the datasets
// over the graduates, the list sources of the loaded card, the variable callback and
// the begin-document handler are attached while it lives. Showing the preview is the
// caller's business.
//
//     DocumentPrinter printer(report, inputs, prompter);
//     if (printer.PrintSelected(DocumentKinds::LayoutPath(9), {0, 2, 3}))
//         windows.showPreview();
class DocumentPrinter {
public:
    struct Inputs {
        StudentsRowSource &students;
        LoadedCard::Loader loadCard;
        const TSettings &journalProperties;
        const TSettings &settings;
        QStringList marks;
        QStringList entranceTests;
    };
    // Told after each document; answering false stops before the next one.
    using Progress = std::function<bool(int done, int total)>;

    DocumentPrinter(Report &report, const Inputs &inputs, Prompter &prompter);
    ~DocumentPrinter();
    DocumentPrinter(const DocumentPrinter &) = delete;
    DocumentPrinter &operator=(const DocumentPrinter &) = delete;

    // Per-graduate printing: one document for each record in `rows` (0-based, as the
    // main list counts; ticked or selected rows in list order), all into one prepared
    // set of pages. False when the layout is missing or damaged (told by takeErrors();
    // nothing is prepared) or when `progress` stopped it (what was prepared stays).
    bool PrintSelected(const QString &layoutPath, const QList<int> &rows, const Progress &progress = {});
    // Whole-journal printing (register book, list of graduates) of `layoutPath`.
    bool PrintJournal(const QString &layoutPath);

    // Rows to print from the main list: ticked rows and the selected one, once each.
    static QList<int> rowsToPrint(int rowCount, const QList<int> &checkedRows, int selectedRow);
    // "Файл "<path>" не найден, переустановите приложение"
    static QString missingLayoutMessage(const QString &path);

    // The faults met while preparing (values that could not be worked out, faults of
    // the layout), each once, in the order met, since the last call.
    QStringList takeErrors() { return std::exchange(m_errors, {}); }

    LoadedCard &loadedCard() { return m_card; }
    ReportVariables &variables() { return m_variables; }
    ListSources &listSources() { return m_lists; }

private:
    bool loadLayout(const QString &path);

    Report &m_report;
    Inputs m_inputs;
    Prompter &m_prompter;
    LoadedCard m_card;
    ReportVariables m_variables;
    ListSources m_lists;
    StudentDataSets m_students;
    QStringList m_errors;
};
