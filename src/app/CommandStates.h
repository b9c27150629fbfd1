#pragma once

#include <QString>

// What the journal-dependent command state depends on.
struct JournalUiState {
    bool journalOpen = false;
    bool journalOpenedInRun = false;   // a journal has been opened at least once since start-up
    bool journalReadOnly = false;      // the open journal takes no changes
    int journalKind = 0;               // `listtype` of the open journal; 0 when none is open
    bool journalOnServer = false;      // the open journal is a server's: no working copy, nothing to save
};

// The journal-dependent state table of the main window: which commands are enabled,
// which are shown, which submenus are shown, the card submenu's caption.
class CommandStates
{
public:
    static bool isEnabled(const QString &command, const JournalUiState &state);
    static bool isVisible(const QString &command);
    // The same, with the documents only a journal of one kind prints shown for that kind.
    static bool isVisible(const QString &command, const JournalUiState &state);
    static bool isSubmenuVisible(const QString &submenu, const JournalUiState &state);
    static bool isMainListVisible(const JournalUiState &state);
    static QString studentMenuCaption(const JournalUiState &state);
    // "Сохранить журнал как..." of a file, "Сохранить копию..." of a server journal.
    static QString saveAsCaption(const JournalUiState &state);
};
