#pragma once

#include "server/ServerLogin.h"

#include <QString>

class ServerJournal;
namespace SQLite {
class Database;
}

// Copies between a journal file and a server journal, whole and in one go: the target
// is new (an existing one is never written over), and it is written completely or not
// at all. Card ids, the id counter and every list row keep their values.
namespace JournalCopy {

// The journal file `source` (its working copy or the file itself, read only) into the
// new server journal `targetUri`, in one transaction. A value a server column cannot
// hold (a text in a number column) is named and nothing is written. Returns the number
// of cards; raises JournalError. `askPassword` as ServerJournal takes it.
int toServer(SQLite::Database &source, const QString &targetUri, const ServerLogin::AskPassword &askPassword = {});

// The open server journal into the new journal file `targetFile`, made from the empty
// journal of the installation ("template.db3"), in Windows-1251 as every journal file.
// Text Windows-1251 cannot hold is named, each value with the proposed replacement,
// before anything is written; nothing is written then. Returns the number of cards;
// raises JournalError.
int toFile(ServerJournal &source, const QString &targetFile);

} // namespace JournalCopy
