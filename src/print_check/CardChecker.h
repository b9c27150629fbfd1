#pragma once

#include "core/TSettings.h"
#include "print_check/FindingCollector.h"
#include "print_check/PrintFinding.h"
#include "print_check/PrintedFields.h"

#include <QDate>
#include <QStringList>

// The checks of one graduate card on its own: printed fields left empty, dates that
// cannot be right (the issue within 10 days of the expulsion order among them; a
// duplicate instead after its original, whose data it must carry), list
// rows without marks or volumes, programme totals and the attestation's length, mark
// positions outside the mark list, the previous education, the honours rule, Latin
// letters in Cyrillic words, blanks in names, the sex against the patronymic.
// Fields and lists the layout does not print are not looked at for emptiness,
// volumes or spelling; dates, honours and the sex are checked whatever is printed.
class CardChecker {
public:
    struct Context {
        PrintedFields printed;
        QStringList marks;          // the journal mark list, codes 2..9
        int graduationYear = 0;     // the journal's year of graduation; 0: the year of issue
        int practiceUnits = 0;      // the journal's unit of practice durations: 0 weeks, 1 hours
    };

    explicit CardChecker(Context context) : m_context(std::move(context)) {}

    // Findings of the card of main-list row `row`, in the order of the rules.
    PrintFindings check(const TSettings &card, int row) const;
    // The dates `printed` prints that the card does not hold (empty, "01.01.1900"):
    // the document would show an empty place there.
    static PrintFindings emptyDates(const TSettings &card, int row, const PrintedFields &printed,
                                    PrintFinding::Severity severity);

    // The oldest and youngest a graduate can be on the date of issue.
    static constexpr int minimumAge = 14;
    static constexpr int maximumAge = 90;
    // A document is issued not later than this many calendar days after the expulsion order.
    static constexpr int issueDays = 10;

private:
    // The dates the rules compare, read once per card; invalid where the card has none.
    struct Dates {
        QDate issue, decision, birth, order;
        int graduationYear = 0;    // the journal's, else the year of issue; 0: unknown
    };
    using RuleFunction = void (CardChecker::*)(const TSettings &card, const Dates &dates, FindingCollector &add) const;
    static const RuleFunction rules[];

    // One function per rule, in the order the findings are told.
    void printedFieldsFilled(const TSettings &card, const Dates &, FindingCollector &add) const;
    void printedDatesAreDates(const TSettings &card, const Dates &, FindingCollector &add) const;
    void issueAfterDecision(const TSettings &, const Dates &dates, FindingCollector &add) const;
    void ageOnIssue(const TSettings &, const Dates &dates, FindingCollector &add) const;
    void issueDeadline(const TSettings &card, const Dates &dates, FindingCollector &add) const;
    void entryBeforeGraduation(const TSettings &card, const Dates &dates, FindingCollector &add) const;
    void listRowsMarkedAndMeasured(const TSettings &card, const Dates &, FindingCollector &add) const;
    void programmeTotals(const TSettings &card, const Dates &, FindingCollector &add) const;
    void attestationLength(const TSettings &card, const Dates &, FindingCollector &add) const;
    void practicesInHours(const TSettings &card, const Dates &, FindingCollector &add) const;
    void specialityCode(const TSettings &card, const Dates &, FindingCollector &add) const;
    void marksInList(const TSettings &card, const Dates &, FindingCollector &add) const;
    void previousEducation(const TSettings &card, const Dates &dates, FindingCollector &add) const;
    void honours(const TSettings &card, const Dates &, FindingCollector &add) const;
    void spelling(const TSettings &card, const Dates &, FindingCollector &add) const;
    void blanksInNames(const TSettings &card, const Dates &, FindingCollector &add) const;
    void sexAgainstPatronymic(const TSettings &card, const Dates &, FindingCollector &add) const;

    static void duplicateAfterOriginal(const TSettings &card, const QDate &issue, FindingCollector &add);
    bool totalInHours() const;
    bool attestationInHours() const;
    QString volumeCaption(const QString &key) const;

    const Context m_context;
};
