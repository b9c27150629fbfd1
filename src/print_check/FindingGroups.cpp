/*
 * Gathers findings per row in a map and then orders them with two stable sorts, so that errors
 * lead both inside a group and among the groups.
 */
#include "print_check/FindingGroups.h"

#include <QMap>

#include <algorithm>

namespace FindingGroups {

QList<FindingGroup> group(const PrintFindings &findings)
{
    QMap<int, FindingGroup> byRow;
    for (const PrintFinding &f : findings) {
        FindingGroup &g = byRow[f.row];
        g.row = f.row;
        if (g.graduate.isEmpty())
            g.graduate = f.graduate;
        g.findings.append(f);
        if (f.isError())
            ++g.errors;
    }
    QList<FindingGroup> groups = byRow.values();
    for (FindingGroup &g : groups)
        std::stable_sort(g.findings.begin(), g.findings.end(),
                         [](const PrintFinding &a, const PrintFinding &b) { return a.isError() && !b.isError(); });
    // The map yields rows in ascending order and the stable sort keeps it among equals: row 0 with
    // warnings and rows 2 and 5 with errors become 2, 5, 0.
    std::stable_sort(groups.begin(), groups.end(), [](const FindingGroup &a, const FindingGroup &b) {
        return (a.errors > 0) && (b.errors == 0);
    });
    return groups;
}

} // namespace FindingGroups
