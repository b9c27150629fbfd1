#pragma once

#include <QString>

#include <memory>

class JournalStore;
class Prompter;

// Picks the store that keeps a journal from the journal's name: a file path is a
// journal file (JournalFile); "postgresql://..." names a journal on a server.
class JournalStores {
public:
    enum class Access { Work, Reading };

    // True for a name that addresses a journal on a server.
    static bool isServerName(const QString &name);
    // The name as it may be shown: a server address without its password.
    static QString shownName(const QString &name);
    // A store for the journal `name`, not opened yet; its questions go to `prompter`.
    // Null, with `error` set to the text to show, when this program cannot keep it.
    static std::unique_ptr<JournalStore> create(const QString &name, Prompter &prompter, QString *error);
    // create() and open for work or for reading; errors are shown through `prompter`.
    // Null when the journal did not open.
    static std::unique_ptr<JournalStore> open(const QString &name, Prompter &prompter, Access access);
};
