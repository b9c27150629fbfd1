/*
 * Rebuilds a card list in a fixed order: known keys are looked up, written under their canonical
 * spelling and recorded as used, then a last pass copies the remaining named lines unchanged.
 */
#include "cards/CardListOrder.h"

#include "cards/CardKeys.h"

#include <QSet>

using namespace CardKeys;

TSettings CardInEditorOrder(const TSettings &card)
{
    TSettings out;
    QSet<QString> used;
    auto take = [&](const QString &key, bool evenEmpty) {
        // Recorded even when the value is empty, so the last pass does not bring back a line that
        // was dropped here.
        used.insert(key.toCaseFolded());
        const QString v = card.GetValue(key);
        if (!v.isEmpty() || evenEmpty)
            out.AddLine(key + u'=' + v);
    };
    for (int code = firstMarkCode; code <= lastMarkCode; ++code)
        take(markKey(code), false);
    for (int code = firstEntranceCode; code <= lastEntranceCode; ++code)
        take(entranceKey(code), false);
    for (const StudentField &f : studentFields())
        take(QString::fromLatin1(f.key), true);
    for (const CardList &l : cardLists()) {
        const QString countKey = QString::fromLatin1(l.countKey);
        take(countKey, false);
        const int count = card.GetValue(countKey).toInt();
        for (int r = 1; r <= count; ++r)
            for (int c = 1; c <= l.columns; ++c)
                take(cellKey(l, r, c), false);
    }
    // Cells beyond the count were not taken above: with a count of 2, a cell of row 3 is copied
    // here as it stands.
    for (int i = 0; i < card.count(); ++i)
        if (!card.name(i).isEmpty() && !used.contains(card.name(i).toCaseFolded()))
            out.AddLine(card.line(i));
    return out;
}
