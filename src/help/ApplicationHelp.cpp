/*
 * Keeps the help file's name, the lent keyword help and the list of readers as shared state in
 * function-local statics, each created at first use. setHelpFile and setKeywordHelp may come in
 * either order, since each hands over what the other has stored. showKeyword is false while no
 * keyword help is set.
 */
#include "help/ApplicationHelp.h"

#include "help/KeywordHelp.h"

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

struct Reader {
    QPointer<QObject> owner;
    std::function<void()> read;
};

QList<Reader> &readers()
{
    static QList<Reader> list;
    return list;
}
} // namespace

void setHelpFile(const QString &helpFile)
{
    storedHelpFile() = helpFile;
    if (KeywordHelp *help = storedKeywordHelp())
        help->setHelpFile(helpFile);
    QList<Reader> &list = readers();
    list.removeIf([](const Reader &r) { return r.owner.isNull(); });
    // The loop runs over a copy because a reader may register another one, and checks the owner
    // again because an earlier reader may have destroyed it.
    for (const Reader &r : QList<Reader>(list))
        if (r.owner)
            r.read();
}

void whenHelpFileKnown(QObject *owner, std::function<void()> read)
{
    read();
    readers().append({owner, std::move(read)});
}

QString helpFile()
{
    return storedHelpFile();
}

void setKeywordHelp(KeywordHelp *help)
{
    // Only the pointer is kept, so null must be set before the object goes away.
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

} // namespace ApplicationHelp
