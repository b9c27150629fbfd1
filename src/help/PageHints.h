#pragma once

#include "help/HelpKeywords.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class HintPanel;
class QTabWidget;

// Hints and F1 of a window with pages: each page's hint topics are read once, when the
// window is made; the panel shows the current page's hint and F1 opens the current
// page's keyword. Pages are followed by widget, so hidden or removed tabs do no harm.
class PageHints : public QObject
{
    Q_OBJECT
public:
    enum class Split {
        None,              // "<keyword>.htm"
        CardAndTemplate,   // "<keyword>.htm" | "<keyword>_1.htm", shown by mode
    };

    // `keywords` lists the pages in the order of `pages` at this moment. F1 on a page
    // without keyword goes to `fallbackContext` (0: nothing).
    PageHints(QTabWidget *pages, HintPanel *panel, const QList<HelpKeywords::Page> &keywords,
              Split split, int fallbackContext = 0);

    void setTemplateMode(bool templateMode);
    bool templateMode() const { return m_templateMode; }

    // The hint as read for a page, both parts joined for the card editor.
    QString storedHint(QWidget *page) const { return m_hints.value(page); }
    QString currentKeyword() const;
    void showCurrent();

private:
    QPointer<QTabWidget> m_pages;
    QPointer<HintPanel> m_panel;
    Split m_split;
    int m_fallbackContext;
    bool m_templateMode = false;
    QHash<QWidget *, QString> m_hints;
    QHash<QWidget *, QString> m_keywords;
};
