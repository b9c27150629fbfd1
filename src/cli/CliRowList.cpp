#include "cli/CliRowList.h"

#include <QStringList>

#include <algorithm>

namespace CliRowList {

bool parse(const QString &text, QList<int> &rows)
{
    QList<int> found;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool ok1 = false, ok2 = false;
        const int from = ends.value(0).toInt(&ok1);
        const int to = ends.size() == 2 ? ends[1].toInt(&ok2) : from;
        if (!ok1 || (ends.size() == 2 && !ok2) || ends.size() > 2 || from < 1 || to < from)
            return false;
        // A range past any journal's size is a typing slip, not a wish to wait.
        if (to - from > 100000)
            return false;
        for (int r = from; r <= to; ++r)
            found << r - 1;
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    rows = found;
    return !rows.isEmpty();
}

} // namespace CliRowList
