#include "session/JournalStores.h"

#include "core/Prompter.h"
#include "journal/JournalFile.h"
#include "server/ServerJournal.h"
#include "server/ServerUri.h"


bool JournalStores::isServerName(const QString &name)
{
    return ServerUri::isServerName(name.trimmed());
}

QString JournalStores::shownName(const QString &name)
{
    if (!isServerName(name))
        return name;
    // The address may carry the password: it is never shown.
    return ServerUri::shown(name.trimmed());
}

std::unique_ptr<JournalStore> JournalStores::create(const QString &name, Prompter &prompter, QString *error)
{
    if (error)
        error->clear();
    if (isServerName(name))
        return std::make_unique<ServerJournal>(prompter);
    return std::make_unique<JournalFile>(prompter);
}

std::unique_ptr<JournalStore> JournalStores::open(const QString &name, Prompter &prompter, Access access)
{
    QString error;
    std::unique_ptr<JournalStore> store = create(name, prompter, &error);
    if (!store) {
        prompter.message(error);
        return nullptr;
    }
    const bool opened = access == Access::Reading ? store->openForReading(name) : store->openFile(name);
    if (!opened)
        return nullptr;
    return store;
}
