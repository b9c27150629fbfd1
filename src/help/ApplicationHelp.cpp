#include "help/ApplicationHelp.h"

#include "help/HintPanel.h"
#include "help/KeywordHelp.h"
#include "help/ReadHelpTopic.h"

#include <QPointer>
#include <QShortcut>

namespace ApplicationHelp {

namespace {
QString &storedHelpFile()
{
    static QString file;
    return file;
}

KeywordHelp *&storedKeywordHelp()
{
    static KeywordHelp *help = nullptr;
    return help;
}
} // namespace

void setHelpFile(const QString &helpFile)
{
    storedHelpFile() = helpFile;
    if (KeywordHelp *help = storedKeywordHelp())
        help->setHelpFile(helpFile);
}

QString helpFile()
{
    return storedHelpFile();
}

void setKeywordHelp(KeywordHelp *help)
{
    storedKeywordHelp() = help;
    if (help)
        help->setHelpFile(storedHelpFile());
}

bool showKeyword(const QString &keyword)
{
    KeywordHelp *help = storedKeywordHelp();
    return help && help->showKeyword(keyword);
}

QShortcut *installF1(QWidget *window, std::function<QString()> keyword)
{
    auto *shortcut = new QShortcut(QKeySequence::HelpContents, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [keyword = std::move(keyword)] {
        showKeyword(keyword());
    });
    return shortcut;
}

void showTopic(HintPanel &panel, const QString &topicName)
{
    panel.setText(ReadHelpTopic(helpFile(), topicName));
}

} // namespace ApplicationHelp
