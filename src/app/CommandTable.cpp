/*
 * Holds the command table and the menu layouts that refer to its commands by name. Captions,
 * shortcuts, categories and tags are kept once in buildCommands(), and find() leads from a name in
 * a layout to that row. A positive tag makes a row a document print command, and
 * documentCommands() feeds those rows into both print menus in table order. Each table is built on
 * first use and then stays unchanged for the life of the program.
 */
#include "app/CommandTable.h"

#include "journal/JournalKind.h"
#include "printing/DocumentKinds.h"

#include <algorithm>

namespace {

const QString FileCategory = QStringLiteral("Файл");
const QString ExportCategory = QStringLiteral("Экспорт");
const QString ImportCategory = QStringLiteral("Импорт");
const QString StudentCategory = QStringLiteral("Выпускник");
const QString SettingsCategory = QStringLiteral("Настройки");
const QString HelpCategory = QStringLiteral("Справка");

// Each row follows the member order of CommandInfo: name, caption, shortcut, category, tag, icon.
// Names must be unique, since find() stops at the first match. The order of rows matters for those
// with a positive tag, because it becomes their order in the print menus: "Action19" with tag 16
// stands between tags 3 and 4 for that reason.
QList<CommandInfo> buildCommands()
{
    const QString print = CommandTable::PrintCategory;
    return {
        {"FileNew", "Новый...", "Ctrl+N", FileCategory, 0, "document-new"},
        {"FileOpen", "Открыть журнал", "Ctrl+O", FileCategory, 0, "document-open"},
        {"FileSave", "Сохранить журнал", "Ctrl+S", FileCategory, 0, "document-save"},
        {"FileSaveAs", "Сохранить журнал как...", "", FileCategory, 0, "document-save-as"},
        {"FileOpenServer", "Открыть с сервера...", "", FileCategory, 0, "network-server"},
        {"FileUpload", "Загрузить на сервер...", "", FileCategory, 0, "network-server"},
        {"FileClose", "Закрыть журнал", "Ctrl+W", FileCategory, 0, "window-close"},
        {"FileProperties", "Свойства журнала", "", FileCategory, 0, "document-properties"},
        {"Export2Dbf", "Экспорт в файл DBase III", "", ExportCategory, 0, ""},
        {"CsvExport", "Экспорт в файл CSV (ФИО в одном поле)", "", ExportCategory, 0, ""},
        {"ExportCSVFio", "Экспорт в файл CSV (ФИО в разных полях)", "", ExportCategory, 0, ""},
        {"ExportToIni", "Экспорт в ИС ЭКУБ", "", ExportCategory, 0, ""},
        {"ExportFrdo", "В ФИС ФРДО…", "", ExportCategory, 0, ""},
        {"ImportCSVDF", "Импорт из файла CSV (ФИО в разных полях)", "", ImportCategory, 0, ""},
        {"ImportCSV", "Импорт из файла CSV (ФИО в одном поле)", "", ImportCategory, 0, ""},
        {"Action26", "Импорт из ИС ЭКУБ", "", ImportCategory, 0, ""},
        {"Action16", "Импорт из Excel (расширенный)", "", ImportCategory, 0, ""},
        {"FileExit", "Выход", "Alt+F4", FileCategory, 0, "application-exit"},

        {"Action27", "Книга регистрации", "", print, 0, ""},
        {"Akad_spr_new", "Академическая справка нового образца", "", print, 1, ""},
        {"Action1", "Академическая справка старого образца", "", print, 2, ""},
        {"Action2", "Диплом НПО нового образца", "", print, 3, ""},
        {"Action19", "Свидетельство об уровне квалификации нового образца", "", print, 16, ""},
        {"Action3", "Диплом НПО старого образца", "", print, 4, ""},
        {"Action4", "Диплом ФГОС ВПО", "", print, 5, ""},
        {"Action5", "Диплом СПО старого образца", "", print, 6, ""},
        {"Action6", "Приложение к диплому НПО нового образца", "", print, 7, ""},
        {"Action7", "Приложение к диплому НПО старого образца", "", print, 8, ""},
        {"Action8", "Приложение к диплому ФГОС ВПО (лицевая сторона)", "", print, 9, ""},
        {"Action9", "Приложение к диплому СПО старого образца", "", print, 10, ""},
        {"Action10", "Приложение к свидетельству об уровне квалификации нового образца", "", print, 11, ""},
        {"Action11", "Приложение к свидетельству об уровне квалификации старого образца", "", print, 12, ""},
        {"Action12", "Приложение к диплому ВПО (оборотная сторона)", "", print, 13, ""},
        {"Action14", "Приложение к диплому ФГОС ВПО (оборотная сторона)", "", print, 14, ""},
        {"SpoDiploma2023", DocumentKinds::DocumentName(DocumentKinds::SpoDiploma2023), "", print,
         DocumentKinds::SpoDiploma2023, ""},
        {"SpoSupplement2023", DocumentKinds::DocumentName(DocumentKinds::SpoSupplement2023), "", print,
         DocumentKinds::SpoSupplement2023, ""},
        {"Action15", "Список дисциплин старого образца", "", print, 15, ""},
        {"students_list", "Список выпускников", "", print, 0, ""},
        {"Action22", "Контрольный черновик", "", print, 0, ""},
        {"KorrectorAction", "Корректор", "", print, 0, ""},
        {"PrintCheckAction", "Проверить перед печатью", "Ctrl+F9", print, 0, "tools-check-spelling"},

        {"StudentCreate", "Добавить", "Ins", StudentCategory, 0, "list-add"},
        {"StudentEdit", "Редактировать", "Return", StudentCategory, 0, "document-edit"},
        {"StudentDelete", "Удалить", "Ctrl+Del", StudentCategory, 0, "list-remove"},
        {"Action29", "Применить шаблон к выделенным записям", "", StudentCategory, 0, ""},
        {"TemplateFromCard", "Создать шаблон из карточки", "", StudentCategory, 0, ""},

        {"Settings", "Параметры", "", SettingsCategory, 0, "preferences-system"},
        {"SpecEdit", "Редактировать шаблоны", "", SettingsCategory, 0, ""},
        {"DativeDictionary", "Словарь склонений", "", SettingsCategory, 0, ""},

        {"Help", "Руководство пользователя", "", HelpCategory, 0, "help-browser"},
        {"AboutAction", "О Программе", "", HelpCategory, 0, "help-about"},
    };
}

// Keeps the order of `names` and does not look them up, so a misspelt name gives an entry for
// which find() returns null.
QList<MenuEntry> commandEntries(const QStringList &names)
{
    QList<MenuEntry> entries;
    for (const QString &name : names)
        entries << MenuEntry::command(name);
    return entries;
}

// Document commands come from the table, so a new row with a positive tag enters both print menus
// without a change here. Kinds that are not shown are listed too; hiding them is left to
// CommandStates::isVisible(). "PrintCheckAction" is not among these entries because only the menu
// bar adds it.
QList<MenuEntry> printEntries()
{
    QList<MenuEntry> entries{MenuEntry::command("Action27")};
    entries << commandEntries(CommandTable::documentCommands());
    entries << commandEntries({"students_list", "Action22", "KorrectorAction"});
    return entries;
}

// The list's pop-up menu lists the same print commands with "Action19" last.
QList<MenuEntry> contextPrintEntries()
{
    QList<MenuEntry> entries = printEntries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].name == QLatin1String("Action19")) {
            // takeAt() closes the gap before append() puts the entry at the end. "Action19" is
            // found at index 4, "Action3" moves up into that place, and "Action19" ends up behind
            // "KorrectorAction".
            entries.append(entries.takeAt(i));
            break;
        }
    }
    return entries;
}

} // namespace

const QList<CommandInfo> &CommandTable::commands()
{
    // Building is put off to the first call because the rows copy the category constants, which
    // must have been set up by then. A call from another file's static initialiser could come too
    // early for that.
    static const QList<CommandInfo> table = buildCommands();
    return table;
}

const CommandInfo *CommandTable::find(const QString &name)
{
    const auto &table = commands();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const CommandInfo &c) { return c.name == name; });
    // The pointer leads into the static table, so it stays valid after the call and must not be
    // deleted. Null means an unknown name, which callers have to check for. The comparison is
    // case-sensitive.
    return it == table.end() ? nullptr : &*it;
}

QStringList CommandTable::documentCommands()
{
    QStringList names;
    for (const CommandInfo &c : commands())
        if (c.tag > 0)
            names << c.name;
    return names;
}

bool CommandTable::isShownDocumentKind(int tag)
{
    // Tags 5, 9, 13 and 14 belong to "Action4", "Action8", "Action12" and "Action14". A document
    // tied to a journal kind counts as shown as well, so it needs an entry only in
    // journalKindOfDocument(); the kind of the open journal is checked later, in CommandStates.
    return tag == 5 || tag == 9 || tag == 13 || tag == 14 || journalKindOfDocument(tag) != 0;
}

int CommandTable::journalKindOfDocument(int tag)
{
    // A college's diploma of today goes with the journals of its diploma groups.
    if (tag == DocumentKinds::SpoDiploma2023 || tag == DocumentKinds::SpoSupplement2023)
        return JournalKind::CollegeDiplomas;
    // Zero is kept for "no single kind", and both isShownDocumentKind() and CommandStates test for
    // it, so a kind returned above must not be 0.
    return 0;
}

const QList<MenuEntry> &CommandTable::menuBar()
{
    // Export and import use the shared name constants because CommandStates::isSubmenuVisible()
    // compares against them. A command placed here must also have a row in buildCommands(), or
    // there is no caption or shortcut to find for it. printEntries() returns a new list, so adding
    // "PrintCheckAction" to it does not reach the context menu.
    static const QList<MenuEntry> menus{
        MenuEntry::submenu("FileMenu", "Файл", {
            MenuEntry::command("FileNew"),
            MenuEntry::command("FileOpen"),
            MenuEntry::command("FileOpenServer"),
            MenuEntry::command("FileSave"),
            MenuEntry::command("FileSaveAs"),
            MenuEntry::command("FileUpload"),
            MenuEntry::command("FileClose"),
            MenuEntry::command("FileProperties"),
            MenuEntry::separator(),
            MenuEntry::submenu(ExportMenu, "Экспорт выпускников",
                               commandEntries({"Export2Dbf", "CsvExport", "ExportCSVFio", "ExportToIni", "ExportFrdo"})),
            MenuEntry::submenu(ImportMenu, "Импорт выпускников",
                               commandEntries({"ImportCSVDF", "ImportCSV", "Action26", "Action16"})),
            MenuEntry::command("FileExit"),
        }),
        MenuEntry::submenu(PrintMenu, "Печать", printEntries() << MenuEntry::command("PrintCheckAction")),
        MenuEntry::submenu(StudentMenu, "Выпускник",
                           commandEntries({"StudentCreate", "StudentEdit", "StudentDelete", "Action29", "TemplateFromCard"})),
        MenuEntry::submenu("SettingsMenu", "Настройки", commandEntries({"Settings", "SpecEdit", "DativeDictionary"})),
        MenuEntry::submenu("HelpMenu", "Справка", commandEntries({"Help", "AboutAction"})),
    };
    return menus;
}

const QList<MenuEntry> &CommandTable::toolBar()
{
    static const QList<MenuEntry> entries{
        MenuEntry::command("FileNew"),
        MenuEntry::command("FileOpen"),
        MenuEntry::command("FileSave"),
        MenuEntry::separator(),
        MenuEntry::command("StudentCreate"),
        MenuEntry::command("StudentEdit"),
        MenuEntry::command("StudentDelete"),
        MenuEntry::separator(),
        MenuEntry::command("FileProperties"),
        MenuEntry::command("Help"),
    };
    return entries;
}

const QList<MenuEntry> &CommandTable::contextMenu()
{
    // The print submenu has an object name of its own, ContextPrintMenu, which keeps it apart from
    // the menu bar's PrintMenu although both hold nearly the same commands.
    static const QList<MenuEntry> entries{
        MenuEntry::command("StudentCreate"),
        MenuEntry::command("StudentEdit"),
        MenuEntry::command("StudentDelete"),
        MenuEntry::submenu(ContextPrintMenu, "Печать", contextPrintEntries()),
    };
    return entries;
}
