// gradix-cli copy SOURCE TARGET: copies a journal file to a new journal on a server, or
// a server journal to a new journal file (Windows-1251, as every journal file).
#include "cli/CliCommand.h"
#include "cli/CliPrompter.h"

#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "server/JournalCopy.h"
#include "server/ServerJournal.h"
#include "server/ServerUri.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

int fileToServer(const QString &source, const QString &target, CliPrompter &prompter, CliIo &io)
{
    JournalFile journal(prompter);
    if (!journal.openForReading(source))
        return 1;
    const int cards = JournalCopy::toServer(journal.database(), target);
    journal.CloseJournal(false);
    io.out << "Журнал скопирован на сервер: " << ServerUri::shown(target) << "\nКарточек: " << cards << '\n';
    return 0;
}

int serverToFile(const QString &source, const QString &target, CliPrompter &prompter, CliIo &io)
{
    ServerJournal journal(prompter);
    if (!journal.openForReading(source))
        return 1;
    const int cards = JournalCopy::toFile(journal, target);
    io.out << "Журнал скопирован в файл: " << QDir::toNativeSeparators(target) << "\nКарточек: " << cards << '\n';
    return 0;
}

} // namespace

int runCopy(const QStringList &args, CliIo &io)
{
    if (args.size() != 2 || args.at(0).startsWith(u'-') || args.at(1).startsWith(u'-')) {
        io.err << "Использование: gradix-cli copy ИСТОЧНИК ЦЕЛЬ (файл журнала или postgresql://…?journal=ИМЯ)\n";
        return 2;
    }
    const QString &source = args.at(0), &target = args.at(1);
    const bool fromServer = ServerUri::isServerName(source), toServer = ServerUri::isServerName(target);
    CliPrompter prompter(io.err);
    try {
        if (!fromServer && toServer)
            return fileToServer(source, target, prompter, io);
        if (fromServer && !toServer)
            return serverToFile(source, target, prompter, io);
        if (!fromServer) {
            io.err << "Оба журнала - файлы: скопируйте файл средствами системы.\n";
            return 2;
        }
        // Server to server: through a journal file of the temporary folder.
        QTemporaryDir folder;
        if (!folder.isValid()) {
            io.err << "Не удалось создать временную папку.\n";
            return 1;
        }
        const QString between = folder.filePath(QStringLiteral("journal.db3"));
        {
            ServerJournal journal(prompter);
            if (!journal.openForReading(source))
                return 1;
            JournalCopy::toFile(journal, between);
        }
        return fileToServer(between, target, prompter, io);
    } catch (const JournalError &e) {
        io.err << e.text() << '\n';
        return 1;
    }
}
