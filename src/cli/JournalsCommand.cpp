// gradix-cli journals postgresql://…/DATABASE: the journals of a database on a server,
// one line each: name, kind, year, who has it open.
#include "cli/CliCommand.h"

#include "journal/JournalError.h"
#include "journal/JournalKind.h"
#include "server/CardHolds.h"
#include "server/ServerConnection.h"
#include "server/ServerJournalList.h"
#include "server/ServerUri.h"

// Exit codes: 2 for a wrong call, 1 when the work with the server throws a JournalError, 0
// otherwise. A server without journals is a success with a count of 0.
int runJournals(const QStringList &args, CliIo &io)
{
    if (args.size() != 1 || !ServerUri::isServerName(args.first())) {
        io.err << "Использование: gradix-cli journals postgresql://[ПОЛЬЗОВАТЕЛЬ@]СЕРВЕР[:ПОРТ]/БАЗА\n";
        return 2;
    }
    try {
        const ServerUri uri = ServerUri::parse(args.first());
        const std::unique_ptr<ServerConnection> c = ServerConnection::connect(uri);
        // The whole list is read before the first output, so a failed connection or read prints
        // just its error, with no count line before it.
        const QList<ServerJournalList::Entry> journals = ServerJournalList::read(*c);
        io.out << "Журналов на сервере: " << journals.size() << '\n';
        for (const ServerJournalList::Entry &entry : journals) {
            const QString &journal = entry.name;
            const QString &kind = entry.kind;
            const QString &year = entry.year;
            QStringList who;
            for (const ClientName &name : entry.openedBy)
                who << name.description();
            // An empty kind shows as "-", while kind "2" becomes "2 (caption)", with the caption
            // looked up by number.
            const QString kindText = kind.isEmpty() ? QStringLiteral("-")
                                                    : QStringLiteral("%1 (%2)").arg(kind, JournalKind::caption(kind.toInt()));
            // Fields are separated by tabs. The last one is an address built from the command-line
            // argument with this journal's name put in.
            io.out << journal << '\t' << "вид " << kindText << '\t' << "год " << (year.isEmpty() ? QStringLiteral("-") : year)
                   << '\t' << (who.isEmpty() ? QStringLiteral("никем не открыт") : QStringLiteral("открыт: ") + who.join(QStringLiteral("; ")))
                   << '\t' << ServerUri::shown(ServerUri::withJournal(args.first(), journal)) << '\n';
        }
    } catch (const JournalError &e) {
        io.err << e.text() << '\n';
        return 1;
    }
    return 0;
}
