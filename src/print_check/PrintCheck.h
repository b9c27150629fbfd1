#pragma once

#include "printing/DocumentPrinter.h"
#include "print_check/PrintFinding.h"

#include <QString>

class Report;

// The check before printing: the cards of the chosen graduates against the chosen
// layout. It loads the layout into a report of its own, prepares every chosen
// graduate's document there (no preview, no messages) to find texts that overflow
// their fields, and reads every card of the journal for repeated numbers.
//
//     PrintCheck check(inputs);
//     if (!check.run(DocumentKinds::LayoutPath(5), rows))
//         prompter.message(check.error());
//     for (const PrintFinding &f : check.findings()) ...
class PrintCheck {
public:
    // As the document printer takes them; `students` holds every graduate of the journal.
    using Inputs = DocumentPrinter::Inputs;

    explicit PrintCheck(const Inputs &inputs);

    // Checks `rows` (0-based rows of the main list, in list order) for the layout at
    // `layoutPath`. False when the layout cannot be read (see error()).
    bool run(const QString &layoutPath, const QList<int> &rows);

    // Errors first, grouped by graduate in list order.
    const PrintFindings &findings() const { return m_findings; }
    bool hasError() const { return PrintFindingOrder::hasError(m_findings); }
    QString error() const { return m_error; }

    // Whether each page of the layout is one side of a blank (a list that runs on to a
    // further sheet spoils it); not for plain paper such as the check draft.
    void setSheetsAreBlanks(bool blanks) { m_sheetsAreBlanks = blanks; }

    // "г. Тверь", "пос. Сокол", "село Красное": the settlement is named with its type.
    static bool hasSettlementType(const QString &place);

private:
    PrintFindings journalFindings(const Report &report, int row, const TSettings &card) const;

    Inputs m_inputs;
    PrintFindings m_findings;
    QString m_error;
    bool m_sheetsAreBlanks = true;
};
