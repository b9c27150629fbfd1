/*
 * Looks through the text items page by page, with the last hit as the cursor from which a repeated
 * search goes on.
 */
#include "report/ui/PreviewSearch.h"

#include "report/PreparedDocument.h"

#include <QStringList>

static bool holds(const PreparedText &t, const QString &text)
{
    QStringList lines;
    for (const PreparedTextLine &l : t.lines)
        lines.append(l.text);
    // Joining with spaces finds a phrase that is wrapped over two lines.
    return lines.join(QLatin1Char(' ')).contains(text, Qt::CaseInsensitive);
}

PreviewSearch::Hit PreviewSearch::next(const QString &text, int fromPage)
{
    const int pageCount = int(m_document.pages.size());
    // Dropping the last hit makes the following search start from its `fromPage`.
    if (text.isEmpty() || pageCount == 0)
        return m_last = Hit{};
    int page = fromPage, item = -1;
    if (text == m_text && m_last.found()) {
        page = m_last.page;
        item = m_last.item;
    }
    m_text = text;
    page = std::clamp(page, 0, pageCount - 1);

    // Walk every item once, starting after the current position, wrapping around.
    for (int pass = 0; pass <= pageCount; ++pass) {
        // The last pass returns to the starting page from item 0, so a sole match is found again.
        const int p = (page + pass) % pageCount;
        const auto &items = m_document.pages[p].items;
        for (int i = pass == 0 ? item + 1 : 0; i < int(items.size()); ++i) {
            const auto *t = std::get_if<PreparedText>(&items[size_t(i)]);
            if (t && holds(*t, text))
                return m_last = Hit{p, i, t->boxMm};
        }
    }
    return m_last = Hit{};
}
