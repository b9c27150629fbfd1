#pragma once

#include "server/ClientName.h"

#include <QList>
#include <QString>

class ServerConnection;

// The journals of a server's database as «Открыть с сервера…» and `gradix-cli journals`
// list them: each journal's name (the group), its kind and year of graduation as its
// properties say, and who has it open now.
namespace ServerJournalList {

struct Entry {
    QString name;
    QString kind;   // the number of the journal's kind; empty when this role may not read it
    QString year;
    QList<ClientName> openedBy;
};

// Raises JournalError when the server cannot be asked.
QList<Entry> read(ServerConnection &c);

} // namespace ServerJournalList
