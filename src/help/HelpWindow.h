#pragma once

#include <QUrl>
#include <QWidget>

class HelpBrowser;
class QHelpEngine;
class QLineEdit;
class QTabWidget;

// The program's help window: contents and index of the help file beside the page.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(const QString &helpFile, QWidget *parent = nullptr);
    ~HelpWindow() override;

    // False when the help file is missing or cannot be read.
    bool isInstalled() const { return m_installed; }
    // The page for a keyword of the help index; an invalid address when there is none.
    QUrl keywordPage(const QString &keyword) const;
    // Opens the window at the keyword's page; false when the index has no such keyword.
    bool showKeyword(const QString &keyword);
    void showPage(const QUrl &page);

    QUrl currentPage() const;
    HelpBrowser *browser() const { return m_browser; }
    QTabWidget *sideTabs() const { return m_tabs; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Shrinks and moves the window so that all of it is on its screen.
    void fitOnScreen();
    void syncContents(const QUrl &page);

    QHelpEngine *m_engine;
    bool m_installed = false;
    HelpBrowser *m_browser = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLineEdit *m_indexFilter = nullptr;
};
