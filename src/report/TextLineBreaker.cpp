#include "report/TextLineBreaker.h"

#include "report/FontResolver.h"

#include <QRegularExpression>

#include <vector>

namespace {

// Wraps one paragraph in a single pass over its characters' advances, so a very long
// word or line costs no more than its length. A line's width is always summed from
// its first character, the way FontResolver::widthMm sums it.
class ParagraphWrapper {
public:
    ParagraphWrapper(const QString &paragraph, const ReportFont &font, double widthMm, QStringList &out)
        : m_p(paragraph), m_font(font), m_widthMm(widthMm), m_out(out),
          m_advance(FontResolver::instance().advances(font, paragraph))
    {
    }

    void run()
    {
        const qsizetype n = m_p.size();
        qsizetype i = 0;
        while (i < n) {
            // The next word with the spaces before it: [i, end).
            qsizetype end = i;
            while (end < n && m_p[end] == QLatin1Char(' '))
                ++end;
            while (end < n && m_p[end] != QLatin1Char(' '))
                ++end;
            // The line always ends where the word starts, so the candidate is [m_start, end).
            const double candidate = sum(i, end, m_width);
            if (fits(candidate) || m_start == i) {
                m_width = candidate;
            } else {
                emitLine(m_start, i);
                m_start = i;
                while (m_start < end && m_p[m_start].isSpace())
                    ++m_start;
                m_width = sum(m_start, end, 0);
            }
            // A word wider than the whole width is cut where it stops fitting, or after
            // its last hyphen that fits (a double surname keeps its halves whole).
            if (end - m_start > 1 && !fits(m_width))
                cut(end);
            i = end;
        }
        emitLine(m_start, n);
    }

private:
    double sum(qsizetype from, qsizetype to, double start) const
    {
        for (qsizetype k = from; k < to; ++k)
            start += m_advance[size_t(k)];
        return start;
    }

    bool fits(double width) const { return FontResolver::referenceToMm(m_font, width) <= m_widthMm; }

    void emitLine(qsizetype from, qsizetype to) { m_out << m_p.mid(from, to - from); }

    // Splits [m_start, end) into pieces that fit (at least one character each) until
    // the rest fits; the rest stays the current line.
    void cut(qsizetype end)
    {
        while (end - m_start > 1) {
            double width = m_advance[size_t(m_start)];
            qsizetype k = m_start + 1;
            while (k < end && fits(width + m_advance[size_t(k)]))
                width += m_advance[size_t(k++)];
            if (k == end) {
                m_width = width;
                return;
            }
            for (qsizetype h = k - 1; h > m_start; --h) {
                if (m_p[h] == QLatin1Char('-')) {
                    k = h + 1;
                    break;
                }
            }
            emitLine(m_start, k);
            m_start = k;
        }
        m_width = sum(m_start, end, 0);
    }

    const QString &m_p;
    const ReportFont &m_font;
    const double m_widthMm;
    QStringList &m_out;
    const std::vector<double> m_advance;
    qsizetype m_start = 0;      // first character of the current line
    double m_width = 0;         // its width so far, reference units
};

} // namespace

QStringList TextLineBreaker::breakLines(const QString &text, const ReportFont &font, double widthMm, bool wordWrap)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList paragraphs = text.split(lineEnd);
    // A break ends the line before it; only one after it starts another.
    if (paragraphs.size() > 1 && paragraphs.last().isEmpty())
        paragraphs.removeLast();
    QStringList lines;
    for (const QString &paragraph : std::as_const(paragraphs)) {
        if (wordWrap && FontResolver::instance().widthMm(font, paragraph) > widthMm)
            ParagraphWrapper(paragraph, font, widthMm, lines).run();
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
