#pragma once

#include "help/HelpWindow.h"

#include <QPointer>
#include <QString>

class Prompter;
class QWidget;

// F1 of every window: opens the help window at a keyword's or a context's page, and
// tells the user when the help is not installed or lacks the page.
class KeywordHelp
{
public:
    explicit KeywordHelp(Prompter &prompter);
    ~KeywordHelp();

    void setHelpFile(const QString &helpFile);
    const QString &helpFile() const { return m_helpFile; }

    // Opens the help window at the keyword's page; false (told unless `tellFailure` is
    // false) when the help file is missing or lacks the keyword.
    bool showKeyword(const QString &keyword, bool tellFailure = true);
    bool showContext(int context);

    // The window once F1 has been pressed; null before.
    HelpWindow *window() const;

private:
    // The window, made a child of the modal dialog F1 was pressed in: a dialog blocks
    // every window but its own.
    HelpWindow &windowForActiveDialog();
    void dropWindow();

    Prompter &m_prompter;
    QString m_helpFile;
    QPointer<HelpWindow> m_window;
};
