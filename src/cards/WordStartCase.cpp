/*
 * Records the capitals of one text as a list of booleans and replays them onto another by
 * position. Both passes share forEachWordStart, so they count word starts by the same rule.
 */
#include "cards/WordStartCase.h"

#include <QList>

namespace {

constexpr int maxWordStarts = 1024;

template <typename F>
void forEachWordStart(const QString &text, F f)
{
    // In a run of spaces each further space is itself a start: "a  b" has starts at 0, 2 and 3.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (i == 0 || text.at(i - 1) == u' ' || text.at(i - 1) == u'_')
            if (!f(i))
                return;
}

} // namespace

QString ApplyWordStartCase(const QString &typed, const QString &declined)
{
    QList<bool> upper;
    forEachWordStart(typed, [&](qsizetype i) {
        const QChar c = typed.at(i);
        upper << (c.isUpper() || !c.isLetter());
        return upper.size() < maxWordStarts;
    });
    QString result = declined;
    int k = 0;
    forEachWordStart(result, [&](qsizetype i) {
        if (k >= upper.size())
            return false;
        result[i] = upper.at(k++) ? result.at(i).toUpper() : result.at(i).toLower();
        return true;
    });
    return result;
}
