/*
 * Opens the help collection for a single read, fetches one topic and returns its text with uniform
 * line ends. Every failure on the way gives an empty string.
 */
#include "help/ReadHelpTopic.h"

#include "help/HelpCollection.h"

#include <QHelpEngineCore>
#include <QRegularExpression>

QString ReadHelpTopic(const QString &helpFile, const QString &topicName)
{
    if (topicName.contains(QLatin1Char('/')) || topicName.contains(QLatin1Char('\\')))
        return {};
    QHelpEngineCore engine(HelpCollection::collectionFileFor(helpFile));
    if (!HelpCollection::attach(engine, helpFile))
        return {};
    const QByteArray data = engine.fileData(HelpCollection::topicUrl(helpFile, topicName));
    if (data.isEmpty())
        return {};

    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CR LF stands first in the pattern so that it counts as one break: "a\r\nb\n" splits into
    // "a", "b" and an empty tail, and comes out as "a\r\nb\r\n".
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A last line break ends the last line rather than starting an empty one.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    QString result;
    for (const QString &line : std::as_const(lines))
        result += line + QStringLiteral("\r\n");
    return result;
}
