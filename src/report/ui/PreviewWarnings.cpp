/*
 * Turns the font substitutions and warnings gathered in a prepared document into user text:
 * summary gives one line of counts, details the full lists under headings. Both give an empty
 * string when there is nothing to report.
 */
#include "report/ui/PreviewWarnings.h"

#include "report/PreparedDocument.h"

#include <QStringList>

namespace PreviewWarnings {

QString summary(const PreparedDocument &document)
{
    QStringList parts;
    if (!document.fontSubstitutions.isEmpty())
        parts << QStringLiteral("заменено шрифтов: %1").arg(document.fontSubstitutions.size());
    if (!document.warnings.isEmpty())
        parts << QStringLiteral("ошибок в макете и данных: %1").arg(document.warnings.size());
    if (parts.isEmpty())
        return {};
    return QStringLiteral("⚠ При подготовке %1 — показать список").arg(parts.join(QStringLiteral(", ")));
}

QString details(const PreparedDocument &document)
{
    QStringList out;
    if (!document.fontSubstitutions.isEmpty()) {
        out << QStringLiteral("Заменены шрифты, которых нет в системе (текст на бланке может сдвинуться):");
        out << document.fontSubstitutions;
    }
    if (!document.warnings.isEmpty()) {
        // The empty entry becomes a blank line between the sections, so it is added only when the
        // fonts section came first.
        if (!out.isEmpty())
            out << QString();
        out << QStringLiteral("Ошибки в макете и данных:");
        out << document.warnings;
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace PreviewWarnings
