/*
 * Tells server addresses from file paths and makes a store only for paths. Opening goes through
 * create(), so a server name ends there as a null store plus an error text for the prompter, while
 * a path gets a JournalFile that is then opened for reading or for work.
 */
#include "journal/JournalStores.h"

#include "core/Prompter.h"
#include "journal/JournalFile.h"

#include <QUrl>

namespace {
const QLatin1StringView serverScheme("postgresql://");
} // namespace

bool JournalStores::isServerName(const QString &name)
{
    return name.trimmed().startsWith(serverScheme, Qt::CaseInsensitive);
}

QString JournalStores::shownName(const QString &name)
{
    if (!isServerName(name))
        return name;
    // The address may carry the password: it is never shown.
    return QUrl(name.trimmed()).toString(QUrl::RemovePassword);
}

std::unique_ptr<JournalStore> JournalStores::create(const QString &name, Prompter &prompter, QString *error)
{
    if (isServerName(name)) {
        if (error)
            *error = QStringLiteral("Журнал на сервере «%1» не открыт: эта версия программы не работает "
                                    "с журналами на сервере PostgreSQL.")
                         .arg(shownName(name));
        return nullptr;
    }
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
    // No message here: openFile has already told the user. The unopened store is destroyed on
    // return.
    if (!opened)
        return nullptr;
    return store;
}
