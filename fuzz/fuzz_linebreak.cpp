// Breaking a memo's text into printed lines; the first two bytes choose font, width and wrap.
#include "report/TextLineBreaker.h"

#include "FuzzGui.h"

#include <cstdint>
#include <cstdlib>

namespace {

qsizetype visibleCount(const QString &s)
{
    qsizetype n = 0;
    for (const QChar c : s)
        n += !c.isSpace();
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    ensureGuiApplication();
    ReportFont font;
    font.family = (data[0] & 1) ? QStringLiteral("Times New Roman") : QStringLiteral("Courier New");
    font.bold = data[0] & 2;
    font.pointSize = 1 + (data[0] >> 2);
    const double widthMm = 0.5 + data[1];
    const bool wordWrap = (data[1] & 1) == 0;
    const QString text = fuzzText(data + 2, size - 2);
    const QStringList lines = TextLineBreaker::breakLines(text, font, widthMm, wordWrap);
    // Breaking only splits: nothing but blanks and line ends may be lost.
    qsizetype kept = 0;
    for (const QString &line : lines)
        kept += visibleCount(line);
    if (kept != visibleCount(text) || lines.isEmpty())
        std::abort();
    return 0;
}
