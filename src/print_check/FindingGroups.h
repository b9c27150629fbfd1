#pragma once

#include "print_check/PrintFinding.h"

#include <QList>

// Findings grouped by graduate for the findings window: graduates with an error come
// first, then those with warnings only, each group in list order; within a group the
// errors come before the warnings.
struct FindingGroup {
    int row = -1;
    QString graduate;
    PrintFindings findings;
    int errors = 0;

    int warnings() const { return int(findings.size()) - errors; }
};

namespace FindingGroups {
QList<FindingGroup> group(const PrintFindings &findings);
} // namespace FindingGroups
