/*
 * Joins a page's two hints with a bar and splits them at the first one.
 */
#include "help/CardEditorHints.h"

#include "help/HelpKeywords.h"
#include "help/ReadHelpTopic.h"

namespace CardEditorHints {

QString pageHint(const QString &helpFile, const QString &keyword)
{
    return ReadHelpTopic(helpFile, HelpKeywords::topicName(keyword)) + QLatin1Char('|')
        + ReadHelpTopic(helpFile, HelpKeywords::templateTopicName(keyword));
}

QString shownPart(const QString &hint, bool templateMode)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // Without a bar the whole text counts as the card hint, and template mode shows nothing.
    if (bar < 0)
        return templateMode ? QString() : hint;
    return templateMode ? hint.mid(bar + 1) : hint.left(bar);
}

} // namespace CardEditorHints
