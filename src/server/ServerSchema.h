#pragma once

#include <QList>
#include <QString>

class ServerConnection;
namespace SQLite {
class Database;
}

// A journal on a server is one schema of the database: the tables and columns of a
// journal file, in the server's types (whole numbers bigint, reals double precision,
// dates date, text text: a file never held a text to its declared length), plus what
// only the server keeps:
// - gradix_journal: the mark that the schema is a journal;
// - gradix_columns: the columns' names as the journal spells them ("FIO");
// - gradix_card_versions: the version of each card, raised by every change of its rows;
// - triggers that raise the version and say every committed change of a card on the
//   channel ChangeListener::channel, payload "<journal>:<card id>" ("<journal>:" for the
//   journal's properties).
// A number or a date left empty, "" in a file, is NULL on the server: those columns take
// NULL there.
namespace ServerSchema {

enum class Kind { Text, Whole, Real, Date };

struct Column {
    QString name;      // as the journal spells it
    Kind kind = Kind::Text;
    bool notNull = false;
    bool key = false;
    QString serverDefault; // an SQL literal, or empty
};

struct Table {
    QString name;
    QList<Column> columns;
    int columnIndex(const QString &name) const;
};

// The tables of a journal file (its working copy).
QList<Table> layoutOf(SQLite::Database &file);
Kind kindOf(const QString &declared);

// Whether the connection's database holds the journal.
bool exists(ServerConnection &c, const QString &journal);
// The server's journals, by name.
QStringList journals(ServerConnection &c);

// Makes the empty journal: the schema, the tables of `layout`, their indexes. Run in a
// transaction; raises JournalError (a journal of that name is there already).
void create(ServerConnection &c, const QString &journal, const QList<Table> &layout);
// After the rows are in: the id counters past `counters` (table -> the file's
// counter), each card's first version, the triggers.
void finish(ServerConnection &c, const QString &journal, const QList<Table> &layout,
            const QList<std::pair<QString, qint64>> &counters);

// "Карточки": the tables that hold a card's rows, the card's own first.
const QStringList &cardTables();

} // namespace ServerSchema
