/*
 * Decides from a command's name and the state of the open journal whether the command is enabled
 * and shown. Enabling goes through the name table, then the category table, and a read-only
 * journal then takes away the commands that change it. Showing depends on the command's document
 * tag and on the journal's kind and place. The methods keep no state of their own, so callers ask
 * again whenever the journal state changes.
 */
#include "app/CommandStates.h"

#include "app/CommandTable.h"

#include <QHash>
#include <QStringList>

namespace {

enum class Availability { Always, WhenJournalOpen };

// Commands are looked up by name first, then by category.
const QHash<QString, Availability> &byName()
{
    static const QHash<QString, Availability> table{
        {"FileNew", Availability::Always},
        {"FileOpen", Availability::Always},
        {"FileOpenServer", Availability::Always},
        {"FileUpload", Availability::WhenJournalOpen},
        {"FileExit", Availability::Always},
        {"Settings", Availability::Always},
        {"SpecEdit", Availability::Always},
        {"DativeDictionary", Availability::Always},
        {"Help", Availability::Always},
        {"AboutAction", Availability::Always},
        {"FileSave", Availability::WhenJournalOpen},
        {"FileSaveAs", Availability::WhenJournalOpen},
        {"FileClose", Availability::WhenJournalOpen},
        {"FileProperties", Availability::WhenJournalOpen},
        {"StudentCreate", Availability::WhenJournalOpen},
        {"StudentEdit", Availability::WhenJournalOpen},
        {"StudentDelete", Availability::WhenJournalOpen},
        {"Action29", Availability::WhenJournalOpen},
        {"TemplateFromCard", Availability::WhenJournalOpen},
    };
    return table;
}

const QHash<QString, Availability> &byCategory()
{
    // Built on the first call rather than at start-up, because CommandTable::PrintCategory is
    // itself set up during start-up and the order between source files is not fixed.
    static const QHash<QString, Availability> table{
        {CommandTable::PrintCategory, Availability::WhenJournalOpen},
        {"Экспорт", Availability::WhenJournalOpen},
        {"Импорт", Availability::WhenJournalOpen},
    };
    return table;
}

// Commands that change the journal; a read-only journal disables them (the card editor
// still opens, to read a card).
bool changesJournal(const QString &command)
{
    // Only names listed here or in the import category are blocked. Exports, printing,
    // "FileSaveAs" and "TemplateFromCard" stay usable on a read-only journal.
    static const QStringList commands{"FileSave", "FileProperties", "StudentCreate", "StudentDelete", "Action29"};
    if (commands.contains(command))
        return true;
    const CommandInfo *info = CommandTable::find(command);
    return info && info->category == QStringLiteral("Импорт");
}

} // namespace

bool CommandStates::isEnabled(const QString &command, const JournalUiState &state)
{
    // A command found in neither table needs an open journal. "Export2Dbf", for example, has no
    // entry by name, so its category decides; "FileNew" is found by name and its category is not
    // looked at.
    Availability availability = Availability::WhenJournalOpen;
    if (auto it = byName().find(command); it != byName().end()) {
        availability = *it;
    } else if (const CommandInfo *info = CommandTable::find(command)) {
        availability = byCategory().value(info->category, Availability::WhenJournalOpen);
    }
    if (state.journalOpen && state.journalReadOnly && changesJournal(command))
        return false;
    return availability == Availability::Always || state.journalOpen;
}

bool CommandStates::isVisible(const QString &command)
{
    const CommandInfo *info = CommandTable::find(command);
    // Unknown commands and those with tag 0 are shown. "Action4" has tag 5 and is shown, "Action1"
    // has tag 2 and stays hidden.
    return !info || info->tag == 0 || CommandTable::isShownDocumentKind(info->tag);
}

bool CommandStates::isVisible(const QString &command, const JournalUiState &state)
{
    if (!isVisible(command))
        return false;
    // A server journal is written card by card: there is nothing to save, and it is on
    // the server already.
    if (state.journalOnServer && (command == QLatin1String("FileSave") || command == QLatin1String("FileUpload")))
        return false;
    const CommandInfo *info = CommandTable::find(command);
    const int onlyFor = info ? CommandTable::journalKindOfDocument(info->tag) : 0;
    // Here 0 means that the document is not tied to one journal kind. With no journal open
    // "SpoDiploma2023" is therefore hidden, while "Action4" stays visible and is only disabled by
    // isEnabled().
    return onlyFor == 0 || (state.journalOpen && state.journalKind == onlyFor);
}

bool CommandStates::isSubmenuVisible(const QString &submenu, const JournalUiState &state)
{
    // The submenu names must be the CommandTable constants that menuBar() uses; any other submenu,
    // the print ones included, stays visible without a journal.
    if (submenu == CommandTable::ExportMenu || submenu == CommandTable::ImportMenu)
        return state.journalOpen;
    return true;
}

bool CommandStates::isMainListVisible(const JournalUiState &state)
{
    return state.journalOpen;
}

QString CommandStates::studentMenuCaption(const JournalUiState &state)
{
    // One name, journal open or not: the user finds the card commands where they were.
    Q_UNUSED(state);
    return QStringLiteral("Выпускник");
}

QString CommandStates::saveAsCaption(const JournalUiState &state)
{
    return state.journalOnServer ? QStringLiteral("Сохранить копию...") : QStringLiteral("Сохранить журнал как...");
}
