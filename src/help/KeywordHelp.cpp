#include "help/KeywordHelp.h"

#include "core/Prompter.h"
#include "help/HelpKeywords.h"
#include "help/HelpWindow.h"

#include <QDir>

KeywordHelp::KeywordHelp(Prompter &prompter)
    : m_prompter(prompter)
{
}

KeywordHelp::~KeywordHelp() = default;

void KeywordHelp::setHelpFile(const QString &helpFile)
{
    if (helpFile == m_helpFile)
        return;
    m_helpFile = helpFile;
    m_window.reset();
}

bool KeywordHelp::showKeyword(const QString &keyword)
{
    if (!m_window)
        m_window = std::make_unique<HelpWindow>(m_helpFile);
    if (!m_window->isInstalled()) {
        m_window.reset();   // looked for again at the next F1, once installed
        m_prompter.message(QStringLiteral("Справка не установлена: не найден файл справки «%1».")
                               .arg(QDir::toNativeSeparators(m_helpFile)));
        return false;
    }
    if (!m_window->showKeyword(keyword)) {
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
