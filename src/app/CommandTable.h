#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One command of the main window: the data behind a QAction.
struct CommandInfo {
    QString name;       // object name of the action, e.g. "FileNew"
    QString caption;
    QString shortcut;   // portable text of QKeySequence, empty for none
    QString category;
    int tag = 0;        // document kind number for the document print commands
    QString iconName;   // desktop theme icon, empty for none
};

// An entry of a menu, toolbar or context menu layout.
struct MenuEntry {
    enum Kind { Command, Separator, Submenu };
    Kind kind = Command;
    QString name;               // command name, or the submenu's object name
    QString caption;            // submenu caption
    QList<MenuEntry> entries;   // submenu entries

    static MenuEntry command(const QString &name) { return {Command, name, {}, {}}; }
    static MenuEntry separator() { return {Separator, {}, {}, {}}; }
    static MenuEntry submenu(const QString &name, const QString &caption, QList<MenuEntry> entries)
    {
        return {Submenu, name, caption, std::move(entries)};
    }
};

// The command table of the main window: every command with its caption, shortcut,
// category and tag, and the order in which the menu bar, the toolbar and the list's
// context menu show them. Pure data; TMainForm turns it into actions and menus.
class CommandTable
{
public:
    static const QList<CommandInfo> &commands();
    static const CommandInfo *find(const QString &name);

    // Top-level menus of the menu bar; each entry is a Submenu.
    static const QList<MenuEntry> &menuBar();
    static const QList<MenuEntry> &toolBar();
    static const QList<MenuEntry> &contextMenu();

    // Document print commands in their menu order (tags 1, 2, 3, 16, 4, 5, ..., 15).
    static QStringList documentCommands();
    // Document kinds whose print commands are shown; the others stay hidden.
    static bool isShownDocumentKind(int tag);
    // The journal kind a document is printed for alone; 0 when any journal prints it.
    static int journalKindOfDocument(int tag);

    static inline const QString PrintCategory = QStringLiteral("Печать");
    static inline const QString ExportMenu = QStringLiteral("ExportMenu");
    static inline const QString ImportMenu = QStringLiteral("ImportMenu");
    static inline const QString StudentMenu = QStringLiteral("StudentMenu");
    static inline const QString PrintMenu = QStringLiteral("PrintMenu");
    static inline const QString ContextPrintMenu = QStringLiteral("ContextPrintMenu");
};
