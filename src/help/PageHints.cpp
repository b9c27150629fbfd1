/*
 * Reads the hint of each listed page once and stores it with the page's keyword under the page
 * widget. Changing the tab or the template mode runs showCurrent, which picks the stored text and
 * puts it in the panel. F1 asks for the keyword at the moment it is pressed, so it follows the
 * current tab.
 */
#include "help/PageHints.h"

#include "help/ApplicationHelp.h"
#include "help/CardEditorHints.h"
#include "help/HintPanel.h"
#include "help/ReadHelpTopic.h"

#include <QTabWidget>

PageHints::PageHints(QTabWidget *pages, HintPanel *panel, const QList<HelpKeywords::Page> &keywords,
                     Split split, int fallbackContext)
    : QObject(pages)
    , m_pages(pages)
    , m_panel(panel)
    , m_split(split)
    , m_fallbackContext(fallbackContext)
{
    const QString helpFile = ApplicationHelp::helpFile();
    // Pairs run to the end of the shorter list: five keywords and four tabs fill four entries.
    for (int i = 0; i < keywords.size() && i < pages->count(); ++i) {
        QWidget *page = pages->widget(i);
        const QString &keyword = keywords.at(i).keyword;
        m_keywords.insert(page, keyword);
        m_hints.insert(page, split == Split::CardAndTemplate
                                 ? CardEditorHints::pageHint(helpFile, keyword)
                                 : ReadHelpTopic(helpFile, HelpKeywords::topicName(keyword)));
    }
    connect(pages, &QTabWidget::currentChanged, this, &PageHints::showCurrent);
    ApplicationHelp::installF1(pages->window(), [this] { return currentKeyword(); });
    showCurrent();
}

void PageHints::setTemplateMode(bool templateMode)
{
    m_templateMode = templateMode;
    showCurrent();
}

QString PageHints::currentKeyword() const
{
    // A page that was not listed yields an empty keyword, which leaves the choice to the fallback
    // context.
    const QString keyword = m_pages ? m_keywords.value(m_pages->currentWidget()) : QString();
    return HelpKeywords::keywordOrContext(keyword, m_fallbackContext);
}

void PageHints::showCurrent()
{
    if (!m_pages || !m_panel)
        return;
    const QString hint = m_hints.value(m_pages->currentWidget());
    m_panel->setText(m_split == Split::CardAndTemplate ? CardEditorHints::shownPart(hint, m_templateMode) : hint);
}
