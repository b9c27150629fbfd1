#pragma once

#include "core/TSettings.h"
#include "print_check/PrintFinding.h"
#include "print_check/PrintedFields.h"

#include <vector>

struct PreparedPage;

// Texts that do not fit their fields on the prepared pages of one graduate's document:
// how much width a one-line field lacks, or how much height a field of several lines
// lacks, in millimetres.
class OverflowFinder {
public:
    explicit OverflowFinder(const PrintedFields &printed) : m_printed(printed) {}

    // `pages` are the pages prepared for the card of main-list row `row`.
    PrintFindings find(const QList<PreparedPage> &pages, qsizetype firstPage, const TSettings &card, int row) const;

    // A page of the layout is one side of the blank: the rows its lists put on further
    // sheets do not fit the blank. One finding for the graduate, naming how many rows.
    static PrintFindings sheetsOverflow(const QList<PreparedPage> &pages, qsizetype firstPage, const TSettings &card,
                                        int row);

    // Shortfalls below this are rounding, not overflow.
    static constexpr double toleranceMm = 0.05;

private:
    const PrintedFields &m_printed;
};
