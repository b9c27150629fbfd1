/*
 * Turns the command line into a journal name and carries the main window's place and size to and
 * from settings. restoreGeometry reads through a caller's function and geometryValues returns
 * plain pairs, so neither depends on a settings class.
 */
#include "app/StartupRules.h"

#include "session/JournalStores.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

QString StartupRules::commandLineJournal(const QStringList &arguments, const QString &startDirectory)
{
    if (arguments.size() < 2 || arguments.at(1).isEmpty())
        return {};
    const QString name = arguments.at(1);
    // A server journal's address is no path.
    if (JournalStores::isServerName(name))
        return name.trimmed();
    if (QFileInfo(name).isAbsolute())
        return QDir::cleanPath(name);
    // With the start directory /home/a, the argument ../b/x becomes /home/b/x.
    return QDir::cleanPath(QDir(startDirectory).absoluteFilePath(name));
}

int StartupRules::restoreGeometry(const std::function<QString(const QString &)> &value, QWidget &window)
{
    static const char *const keys[] = {"MainFormLeft", "MainFormTop", "MainFormWidth", "MainFormHeight"};
    // Counts the applied keys and also selects which side the next number sets. With left 10, top
    // 20 and no width, the window moves to 10, 20, keeps its size, and 2 is returned.
    int applied = 0;
    for (const char *key : keys) {
        bool ok = false;
        const int number = value(QString::fromLatin1(key)).trimmed().toInt(&ok);
        if (!ok)
            break;
        switch (applied) {
        case 0: window.move(number, window.y()); break;
        case 1: window.move(window.x(), number); break;
        case 2: window.resize(number, window.height()); break;
        case 3: window.resize(window.width(), number); break;
        }
        ++applied;
    }
    return applied;
}

// x() and y() include the window frame as move() does, while width() and height() leave it out as
// resize() does, so the values suit restoreGeometry.
QList<QPair<QString, QString>> StartupRules::geometryValues(const QWidget &window)
{
    return {
        {"MainFormLeft", QString::number(window.x())},
        {"MainFormTop", QString::number(window.y())},
        {"MainFormWidth", QString::number(window.width())},
        {"MainFormHeight", QString::number(window.height())},
    };
}
