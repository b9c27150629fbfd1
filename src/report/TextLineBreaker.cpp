#include "report/TextLineBreaker.h"

#include "report/FontResolver.h"

#include <QRegularExpression>

namespace {

void wrapParagraph(const QString &paragraph, const ReportFont &font, double widthMm, QStringList &out)
{
    FontResolver &fonts = FontResolver::instance();
    if (fonts.widthMm(font, paragraph) <= widthMm) {
        out << paragraph;
        return;
    }
    QString line;
    qsizetype i = 0;
    while (i < paragraph.size()) {
        // The next word with the spaces before it.
        qsizetype end = i;
        while (end < paragraph.size() && paragraph[end] == QLatin1Char(' '))
            ++end;
        while (end < paragraph.size() && paragraph[end] != QLatin1Char(' '))
            ++end;
        const QString word = paragraph.mid(i, end - i);
        const QString candidate = line + word;
        if (fonts.widthMm(font, candidate) <= widthMm || line.isEmpty()) {
            line = candidate;
        } else {
            out << line;
            line = word.trimmed();
        }
        // A word wider than the whole width is cut where it stops fitting, or after
        // its last hyphen that fits (a double surname keeps its halves whole).
        while (line.size() > 1 && fonts.widthMm(font, line) > widthMm) {
            qsizetype fit = 1;
            while (fit < line.size() && fonts.widthMm(font, line.left(fit + 1)) <= widthMm)
                ++fit;
            const qsizetype hyphen = line.left(fit).lastIndexOf(QLatin1Char('-'));
            if (hyphen > 0)
                fit = hyphen + 1;
            out << line.left(fit);
            line = line.mid(fit);
        }
        i = end;
    }
    out << line;
}

} // namespace

QStringList TextLineBreaker::breakLines(const QString &text, const ReportFont &font, double widthMm, bool wordWrap)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString &paragraph : text.split(lineEnd)) {
        if (wordWrap)
            wrapParagraph(paragraph, font, widthMm, lines);
        else
            lines << paragraph;
    }
    // Trailing spaces take no room and are not printed.
    for (QString &l : lines) {
        while (l.endsWith(QLatin1Char(' ')))
            l.chop(1);
    }
    return lines;
}
