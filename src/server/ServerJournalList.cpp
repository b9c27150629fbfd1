/*
 * Builds the list of journals in a database by asking each schema that ServerSchema::journals()
 * finds for its properties and for the users who have it open.
 */
#include "server/ServerJournalList.h"

#include "journal/JournalError.h"
#include "server/CardHolds.h"
#include "server/ServerConnection.h"
#include "server/ServerSchema.h"

QList<ServerJournalList::Entry> ServerJournalList::read(ServerConnection &c)
{
    QList<Entry> entries;
    for (const QString &journal : ServerSchema::journals(c)) {
        Entry entry;
        entry.name = journal;
        try {
            // The schema is written into the statement because a bound parameter cannot stand for
            // a name. Without a properties row, the kind and year stay empty.
            const PgResult p = c.run(QStringLiteral("SELECT listtype, end_year FROM %1.properties LIMIT 1")
                                         .arg(c.identifier(journal)));
            if (PQntuples(p.get()) > 0) {
                entry.kind = QString::fromUtf8(PQgetvalue(p.get(), 0, 0));
                entry.year = QString::fromUtf8(PQgetvalue(p.get(), 0, 1));
            }
        } catch (const JournalError &) {
            // A journal this role may not read is listed by its name alone.
        }
        entry.openedBy = CardHolds::openedBy(c.handle(), journal);
        entries << entry;
    }
    return entries;
}
