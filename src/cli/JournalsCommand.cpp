// gradix-cli journals postgresql://…/DATABASE: the journals of a database on a server,
// one line each: name, kind, year, who has it open.
#include "cli/CliCommand.h"

#include "journal/JournalError.h"
#include "journal/JournalKind.h"
#include "server/CardHolds.h"
#include "server/ServerConnection.h"
#include "server/ServerSchema.h"
#include "server/ServerUri.h"

int runJournals(const QStringList &args, CliIo &io)
{
    if (args.size() != 1 || !ServerUri::isServerName(args.first())) {
        io.err << "Использование: gradix-cli journals postgresql://[ПОЛЬЗОВАТЕЛЬ@]СЕРВЕР[:ПОРТ]/БАЗА\n";
        return 2;
    }
    try {
        const ServerUri uri = ServerUri::parse(args.first());
        const std::unique_ptr<ServerConnection> c = ServerConnection::connect(uri);
        const QStringList journals = ServerSchema::journals(*c);
        io.out << "Журналов на сервере: " << journals.size() << '\n';
        for (const QString &journal : journals) {
            QString kind, year;
            try {
                const PgResult p = c->run(QStringLiteral("SELECT listtype, end_year FROM %1.properties LIMIT 1")
                                              .arg(c->identifier(journal)));
                if (PQntuples(p.get()) > 0) {
                    kind = QString::fromUtf8(PQgetvalue(p.get(), 0, 0));
                    year = QString::fromUtf8(PQgetvalue(p.get(), 0, 1));
                }
            } catch (const JournalError &) {
                // A journal this role may not read is listed by its name alone.
            }
            QStringList who;
            QString error;
            for (const ClientName &name : CardHolds::openedBy(c->handle(), journal, &error))
                who << name.description();
            const QString kindText = kind.isEmpty() ? QStringLiteral("-")
                                                    : QStringLiteral("%1 (%2)").arg(kind, JournalKind::caption(kind.toInt()));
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
