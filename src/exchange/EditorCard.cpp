/*
 * Builds card lists as key=value lines in a fixed order: student fields first, then the card's own
 * lists and, for a loaded card, the journal's mark lists. resetCard gives the base that
 * fromTemplate merges a template over, while inEditorOrder rebuilds an existing card and falls
 * back on the same reset values for keys it lacks.
 */
#include "exchange/EditorCard.h"
#include "core/JournalDate.h"

#include "cards/CardKeys.h"
#include "cards/CardListRows.h"
#include "cards/JournalMarkLists.h"
#include "cards/TemplateMerge.h"

using namespace CardKeys;

namespace EditorCard {

namespace {

QString resetValue(FieldForm form)
{
    switch (form) {
    case FieldForm::Date:
        return QString::fromLatin1(JournalDate::cardNoDate); // nothing is invented
    case FieldForm::Position:
        return QStringLiteral("-1");
    case FieldForm::Flag:
        return QStringLiteral("0");
    default:
        return {};
    }
}

// Going through CardListRows lets an empty source stand for empty lists, which is how resetCard
// uses it.
void appendLists(TSettings &card, const TSettings &source)
{
    for (const CardList &l : cardLists()) {
        CardListRows rows(l.id);
        rows.loadFromCard(source);
        rows.appendToCard(card);
    }
}

} // namespace

TSettings resetCard()
{
    TSettings card;
    for (const StudentField &f : studentFields())
        card.AddLine(QLatin1String(f.key) + u'=' + resetValue(f.form));
    appendLists(card, TSettings());
    return card;
}

TSettings fromTemplate(const TSettings &journalTemplate)
{
    return TemplateMerge::applyTemplate(resetCard(), journalTemplate);
}

TSettings inEditorOrder(const TSettings &loaded, const JournalMarkLists &markLists)
{
    TSettings card;
    for (const StudentField &f : studentFields()) {
        const QString key = QLatin1String(f.key);
        // Presence decides, not content: a key loaded with an empty value is kept as it is, while
        // a missing Flag field becomes "0".
        const QString value = loaded.contains(key) ? loaded.GetValue(key) : resetValue(f.form);
        card.AddLine(key + u'=' + value);
    }
    appendLists(card, loaded);
    for (int code = firstMarkCode; code <= lastMarkCode; ++code)
        card.AddLine(markKey(code) + u'=' + markLists.markEntry(code));
    for (int code = firstEntranceCode; code <= lastEntranceCode; ++code)
        card.AddLine(entranceKey(code) + u'=' + markLists.entranceEntry(code));
    return card;
}

} // namespace EditorCard
