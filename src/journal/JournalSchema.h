#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace SQLite {
class Database;
}

// Brings a journal (its working copy) up to the current layout. No version is kept:
// every step is tried on every opening. Missing columns are added (an error, meaning
// the column exists, is ignored; old values are copied into a new column only when it
// was just made), then `students` is rebuilt in its canonical column order with every
// value and id kept. Errors of the rebuild raise JournalError: a journal whose
// `students` lacks a column the upgrade does not add, or a file that is not a journal.
//
// A card holding no value (NULL) in a column the layout declares NOT NULL gets the
// column's default there (an empty text where none is declared) instead of failing
// the whole journal; each such card is listed in `repaired` when given. Values the
// upgrade put into another spelling are said in `mapped`, one line each.
struct RepairedCard {
    qint64 id = 0;
    QString fio;
    QStringList fields;   // the repaired fields, as the user knows them
};
//
// The rebuild keeps the id counter: a new card never takes the id of a deleted one. Rows
// of the card lists and of the register's data left under a card that is gone (by an
// older program) would pass to whoever took its id; they are removed, each group listed
// in `orphans` when given.
struct OrphanRows {
    QString list;     // the list, as the user knows it
    qint64 cardId = 0;
    int count = 0;
};
void UpgradeJournalSchema(SQLite::Database &journal, QList<RepairedCard> *repaired = nullptr,
                          QList<OrphanRows> *orphans = nullptr, QStringList *mapped = nullptr);
