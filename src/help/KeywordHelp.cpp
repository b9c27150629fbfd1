/*
 * Keeps at most one help window, creates it at the first request and moves it under whichever
 * modal dialog is active. A request gets the window first, then checks that its help file was
 * read, then asks it for the keyword; each failed step ends in a message or a silent false.
 */
#include "help/KeywordHelp.h"

#include "core/Prompter.h"
#include "help/HelpKeywords.h"
#include "help/HelpWindow.h"

#include <QApplication>
#include <QDir>

KeywordHelp::KeywordHelp(Prompter &prompter)
    : m_prompter(prompter)
{
}

KeywordHelp::~KeywordHelp()
{
    dropWindow();
}

void KeywordHelp::setHelpFile(const QString &helpFile)
{
    if (helpFile == m_helpFile)
        return;
    m_helpFile = helpFile;
    dropWindow();
}

HelpWindow *KeywordHelp::window() const
{
    return m_window.data();
}

void KeywordHelp::dropWindow()
{
    // The window may already have gone with its parent dialog. The QPointer is null then, and
    // deleting null does nothing.
    delete m_window.data();
}

HelpWindow &KeywordHelp::windowForActiveDialog()
{
    QWidget *dialog = QApplication::activeModalWidget();
    if (!m_window)
        m_window = new HelpWindow(m_helpFile, dialog);
    else if (m_window->parentWidget() != dialog) {
        // setParent hides the window and moves it to the new parent's origin, so its place is
        // saved first and put back afterwards.
        const QRect geometry = m_window->geometry();
        m_window->setParent(dialog, m_window->windowFlags());
        m_window->setGeometry(geometry);
    }
    return *m_window;
}

bool KeywordHelp::showKeyword(const QString &keyword, bool tellFailure)
{
    HelpWindow &window = windowForActiveDialog();
    if (!window.isInstalled()) {
        dropWindow();   // looked for again at the next F1, once installed
        if (!tellFailure)
            return false;
        m_prompter.message(QStringLiteral("Справка не установлена: не найден файл справки «%1».")
                               .arg(QDir::toNativeSeparators(m_helpFile)));
        return false;
    }
    if (!window.showKeyword(keyword)) {
        if (!tellFailure)
            return false;
        m_prompter.message(QStringLiteral("В справке нет раздела «%1». Возможно, справка установлена не полностью.")
                               .arg(keyword));
        return false;
    }
    return true;
}

bool KeywordHelp::showContext(int context)
{
    return showKeyword(HelpKeywords::contextKeyword(context));
}
