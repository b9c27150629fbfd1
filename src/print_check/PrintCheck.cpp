#include "print_check/PrintCheck.h"

#include "print_check/CardChecker.h"
#include "print_check/CollectingPrompter.h"
#include "print_check/DuplicateNumbers.h"
#include "print_check/OverflowFinder.h"
#include "print_check/PrintedFields.h"
#include "printing/StudentsRowSource.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"

PrintCheck::PrintCheck(const Inputs &inputs) : m_inputs(inputs)
{
}

bool PrintCheck::run(const QString &layoutPath, const QList<int> &rows)
{
    m_findings.clear();
    m_error.clear();
    StudentsRowSource &students = m_inputs.students;
    const int savedRow = students.currentRow();

    QList<int> chosen;
    for (int row : rows)
        if (row >= 0 && row < students.rowCount() && !chosen.contains(row))
            chosen << row;

    Report report;
    CollectingPrompter quiet;
    PrintFindings overflows;
    QList<TSettings> cards(students.rowCount());
    {
        DocumentPrinter printer(report, m_inputs, quiet);
        int done = 0;
        qsizetype firstPage = 0, firstWarning = 0;
        std::unique_ptr<PrintedFields> printed;
        // After each document: its pages are those added since the one before.
        const bool prepared = printer.PrintSelected(layoutPath, chosen, [&](int, int) {
            const int row = chosen.at(done++);
            if (!printed)
                printed = std::make_unique<PrintedFields>(PrintedFields::of(report));
            cards[row] = printer.loadedCard().card();
            const QList<PreparedPage> &pages = report.preparedDocument().pages;
            overflows += OverflowFinder(*printed).find(pages, firstPage, cards[row], row);
            firstPage = pages.size();
            // A QR code its text does not fit would leave the blank without its code.
            const QStringList &warnings = report.preparedDocument().warnings;
            for (qsizetype w = firstWarning; w < warnings.size(); ++w) {
                if (!warnings[w].startsWith(QStringLiteral("QR-код ")))
                    continue;
                PrintFinding f;
                f.row = row;
                f.graduate = cards[row].GetValue(QStringLiteral("FIOEdit")).simplified();
                f.field = QStringLiteral("QR-код");
                f.severity = warnings[w].contains(QStringLiteral("может не читаться")) ? PrintFinding::Severity::Warning
                                                                                      : PrintFinding::Severity::Error;
                f.rule = PrintFinding::Rule::QrCode;
                f.text = warnings[w].section(QStringLiteral(": "), 1) + QLatin1Char('.');
                overflows.append(f);
            }
            firstWarning = warnings.size();
            return true;
        });
        if (!prepared && done == 0 && !chosen.isEmpty()) {
            m_error = quiet.messages.value(0, QStringLiteral("Не удалось прочитать макет «%1».").arg(layoutPath));
            students.setCurrentRow(savedRow);
            return false;
        }
        if (chosen.isEmpty() && !report.load(layoutPath).ok()) {
            m_error = DocumentPrinter::missingLayoutMessage(layoutPath);
            return false;
        }

        CardChecker::Context context;
        context.printed = printed ? *printed : PrintedFields::of(report);
        context.marks = m_inputs.marks;
        context.graduationYear = m_inputs.journalProperties.GetValue(QStringLiteral("end_year")).toInt();
        const CardChecker checker(context);

        // Every card of the journal, for the numbers a chosen card must not share.
        for (int row = 0; row < students.rowCount(); ++row)
            if (!chosen.contains(row))
                cards[row] = m_inputs.loadCard(row + 1);
        for (int row : std::as_const(chosen)) {
            m_findings += checker.check(cards[row], row);
            for (const PrintFinding &f : std::as_const(overflows))
                if (f.row == row)
                    m_findings.append(f);
        }
        m_findings += DuplicateNumbers::find(cards, chosen);
    }
    students.setCurrentRow(savedRow);
    PrintFindingOrder::sort(m_findings);
    return true;
}
