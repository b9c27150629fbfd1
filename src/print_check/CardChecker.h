#pragma once

#include "core/TSettings.h"
#include "print_check/PrintFinding.h"
#include "print_check/PrintedFields.h"

#include <QStringList>

// The checks of one graduate card on its own: printed fields left empty, dates that
// cannot be right (the issue within 10 days of the expulsion order among them), list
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
    };

    explicit CardChecker(Context context) : m_context(std::move(context)) {}

    // Findings of the card of main-list row `row`, in the order of the rules.
    PrintFindings check(const TSettings &card, int row) const;

    // The oldest and youngest a graduate can be on the date of issue.
    static constexpr int minimumAge = 14;
    static constexpr int maximumAge = 90;
    // A document is issued not later than this many calendar days after the expulsion order.
    static constexpr int issueDays = 10;

private:
    const Context m_context;
};
