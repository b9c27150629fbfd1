/*
 * Checks documents by preparing them unseen and then examining the result. run prints the chosen
 * rows through DocumentPrinter; after each document a callback stores the card and collects
 * unprintable values, overflows and QR code warnings. Next the remaining cards are loaded, since
 * duplicate numbers are sought in the whole journal. Last, CardChecker's findings are merged with
 * the collected ones, journal-wide findings are added and everything is sorted.
 */
#include "print_check/PrintCheck.h"

#include "print_check/CardChecker.h"
#include "print_check/CollectingPrompter.h"
#include "print_check/DuplicateNumbers.h"
#include "cards/FieldCaptions.h"
#include "print_check/OverflowFinder.h"
#include "print_check/PrintedFields.h"
#include "printing/StudentsRowSource.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"
#include "report/ReportMemo.h"

#include <QRegularExpression>

namespace {

PrintFinding unprintableFinding(const ReportVariables::Problem &problem, int row, const TSettings &card)
{
    PrintFinding f;
    f.row = row;
    f.graduate = card.GetValue(QStringLiteral("FIOEdit"));
    f.fieldKey = problem.cardKey;
    // The key shows where the value came from: a "Count" key names a list, an empty key the
    // journal's properties, and others a single card field.
    f.field = problem.cardKey.endsWith(QStringLiteral("Count"), Qt::CaseInsensitive)
                  ? FieldCaptions::listTab(problem.cardKey)
                  : problem.cardKey.isEmpty() ? QStringLiteral("Свойства журнала")
                                              : FieldCaptions::caption(problem.cardKey);
    f.severity = PrintFinding::Severity::Error;
    f.rule = PrintFinding::Rule::Unprintable;
    f.text = problem.what;
    return f;
}

// A field another rule already found at fault is not told twice; nor is the same text.
bool hasFindingFor(const PrintFindings &findings, const PrintFinding &f, bool sameText = false)
{
    // Only findings of the same row are compared. With sameText the message decides; otherwise the
    // field key does, without regard to case, and a finding without a key never matches.
    for (const PrintFinding &other : findings) {
        if (other.row != f.row)
            continue;
        if (sameText ? other.text == f.text
                     : !f.fieldKey.isEmpty() && other.fieldKey.compare(f.fieldKey, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

PrintCheck::PrintCheck(const Inputs &inputs) : m_inputs(inputs)
{
}

PrintFindings PrintCheck::journalFindings(const Report &report, int row, const TSettings &card) const
{
    // Told once, with the first graduate checked: the journal's properties serve them all.
    PrintFindings out;
    // The place matters only if some memo of the layout contains its placeholder; other layouts
    // give no finding here.
    bool printsPlace = false;
    for (const ReportObject *object : report.allObjects())
        if (object->kind() == ReportObject::Kind::Memo &&
            static_cast<const ReportMemo *>(object)->text.contains(QStringLiteral("[местоположение_уз]")))
            printsPlace = true;
    if (!printsPlace)
        return out;
    PrintFinding f;
    f.row = row;
    f.graduate = card.GetValue(QStringLiteral("FIOEdit")).simplified();
    f.field = QStringLiteral("Свойства журнала: местонахождение учебного заведения");
    const QString place = m_inputs.journalProperties.GetValue(QStringLiteral("uz_place")).simplified();
    // An empty place is an error because the document would print a gap. A place without a
    // settlement type still prints, so it is a warning.
    if (place.isEmpty()) {
        f.severity = PrintFinding::Severity::Error;
        f.rule = PrintFinding::Rule::EmptyField;
        f.text = QStringLiteral("Не указан населённый пункт, в котором находится учебное заведение (с типом: "
                                "«г. Тверь», «пос. Сокол»), а документ его печатает.");
        out.append(f);
    } else if (!hasSettlementType(place)) {
        f.severity = PrintFinding::Severity::Warning;
        f.rule = PrintFinding::Rule::EmptyField;
        f.text = QStringLiteral("В местонахождении «%1» не видно типа населённого пункта (г., пос., с., пгт, ...): "
                                "документ называет населённый пункт с его типом.")
                     .arg(place);
        out.append(f);
    }
    return out;
}

bool PrintCheck::hasSettlementType(const QString &place)
{
    // The abbreviation must start the text or follow a blank, comma or bracket, and must end in a
    // full stop, a blank or the end of the text. So "г. Тверь" and "г.Тверь" match, but "Горки"
    // does not, although it begins with "гор".
    static const QRegularExpression type(
        QStringLiteral("(^|[\\s,(])(г|гор|город|пос|посёлок|поселок|п|пгт|рп|р\\.п|с|село|д|деревня|ст|ст-ца|станица|"
                       "х|хутор|аул|кп|дп|сл|слобода|мкр|аг)(\\.|\\s|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return type.match(place).hasMatch();
}

bool PrintCheck::run(const QString &layoutPath, const QList<int> &rows)
{
    m_findings.clear();
    m_error.clear();
    StudentsRowSource &students = m_inputs.students;
    // Preparing documents works through the shared row source, so the caller's current row is
    // noted here and put back at the end.
    const int savedRow = students.currentRow();

    // Out-of-range rows and repeats are dropped and the order is kept. The rows must be unique, or
    // a graduate's findings would be added twice.
    QList<int> chosen;
    for (int row : rows)
        if (row >= 0 && row < students.rowCount() && !chosen.contains(row))
            chosen << row;

    Report report;
    CollectingPrompter quiet;
    PrintFindings overflows;
    PrintFindings unprintable;
    // Indexed by main-list row, not by position in chosen: the callback fills the chosen rows and
    // a later loop the others.
    QList<TSettings> cards(students.rowCount());
    {
        DocumentPrinter printer(report, m_inputs, quiet);
        int done = 0;
        // Pages and warnings pile up in one prepared document, so these mark where the current
        // graduate's begin. If the first graduate took pages 0 to 3, the second is read from page
        // 4.
        qsizetype firstPage = 0, firstWarning = 0;
        std::unique_ptr<PrintedFields> printed;
        // After each document: its pages are those added since the one before.
        const bool prepared = printer.PrintSelected(layoutPath, chosen, [&](int, int) {
            // This relies on the callback running once for each chosen row, in the order of
            // chosen.
            const int row = chosen.at(done++);
            // Built on the first call, because the report is empty until PrintSelected has loaded
            // the layout.
            if (!printed)
                printed = std::make_unique<PrintedFields>(PrintedFields::of(report));
            cards[row] = printer.loadedCard().card();
            // What printing would fail to work out is found here first, in the same words.
            for (const ReportVariables::Problem &p : printer.variables().takeProblems()) {
                const PrintFinding f = unprintableFinding(p, row, cards[row]);
                // The same message is kept once per graduate, however many places print the value.
                if (!hasFindingFor(unprintable, f, true))
                    unprintable += f;
            }
            const QList<PreparedPage> &pages = report.preparedDocument().pages;
            overflows += OverflowFinder(*printed).find(pages, firstPage, cards[row], row);
            if (m_sheetsAreBlanks)
                overflows += OverflowFinder::sheetsOverflow(pages, firstPage, cards[row], row);
            // Moved only after both overflow checks have used the old start.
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
                // A code that may merely be hard to read is a warning; other QR code problems are
                // errors.
                f.severity = warnings[w].contains(QStringLiteral("может не читаться")) ? PrintFinding::Severity::Warning
                                                                                      : PrintFinding::Severity::Error;
                f.rule = PrintFinding::Rule::QrCode;
                // The part up to the first ": " is cut off, as the field already names the QR
                // code; later colons stay in the text.
                f.text = warnings[w].section(QStringLiteral(": "), 1) + QLatin1Char('.');
                overflows.append(f);
            }
            firstWarning = warnings.size();
            return true;
        });
        // The run fails only if not a single document was prepared. The message is the printer's
        // first error, else the first one the quiet prompter kept, else a general one.
        if (!prepared && done == 0 && !chosen.isEmpty()) {
            m_error = printer.takeErrors().value(
                0, quiet.messages.value(0, QStringLiteral("Не удалось прочитать макет «%1».").arg(layoutPath)));
            students.setCurrentRow(savedRow);
            return false;
        }
        // With nothing chosen the layout is loaded here, so that an unreadable one is still
        // reported and the printed fields can be worked out below.
        if (chosen.isEmpty() && !report.load(layoutPath).ok()) {
            m_error = DocumentPrinter::missingLayoutMessage(layoutPath);
            return false;
        }

        CardChecker::Context context;
        context.printed = printed ? *printed : PrintedFields::of(report);
        context.marks = m_inputs.marks;
        context.graduationYear = m_inputs.journalProperties.GetValue(QStringLiteral("end_year")).toInt();
        // Any value other than 1, a missing one included, counts as 0.
        context.practiceUnits = m_inputs.journalProperties.GetValue(QStringLiteral("pract_units")).toInt() == 1 ? 1 : 0;
        const CardChecker checker(context);

        // Every card of the journal, for the numbers a chosen card must not share.
        for (int row = 0; row < students.rowCount(); ++row)
            if (!chosen.contains(row))
                cards[row] = m_inputs.loadCard(row + 1);
        // An unprintable value is left out where the checker already faulted the same field.
        // Overflows are added regardless, since they concern the space on the blank and not the
        // value.
        for (int row : std::as_const(chosen)) {
            const PrintFindings found = checker.check(cards[row], row);
            m_findings += found;
            for (const PrintFinding &f : std::as_const(unprintable))
                if (f.row == row && !hasFindingFor(found, f))
                    m_findings.append(f);
            for (const PrintFinding &f : std::as_const(overflows))
                if (f.row == row)
                    m_findings.append(f);
        }
        // Needs every element of cards filled, so it has to follow the loading loop.
        m_findings += DuplicateNumbers::find(cards, chosen);
        if (!chosen.isEmpty())
            m_findings += journalFindings(report, chosen.first(), cards[chosen.first()]);
    }
    students.setCurrentRow(savedRow);
    // Findings were appended by source, so one sort at the end sets their final order.
    PrintFindingOrder::sort(m_findings);
    return true;
}
