#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace SQLite {
class Database;
}

// One prepared statement of a journal connection. Parameters are counted from 1;
// values come back as TGradixZQuery describes them (QString, qlonglong, double, QDate,
// a null QVariant for NULL). Every failure raises JournalError with a Russian sentence.
class JournalStatement {
public:
    virtual ~JournalStatement() = default;

    // The index of a ":name" parameter (with the colon); 0 when the statement has none.
    virtual int parameterIndex(const QString &name) const = 0;
    virtual void bind(int index, const QVariant &value) = 0;
    virtual void clearBindings() = 0;

    // Runs the statement at the first call and then moves to the next row; true while
    // it stands on a row.
    virtual bool step() = 0;
    // Makes the statement ready to run again; false when it cannot be reused.
    virtual bool reset() noexcept = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int i) const = 0;
    virtual int columnIndex(const QString &name) const = 0; // -1 when absent; case-insensitive
    virtual QVariant value(int i) const = 0;
    virtual QString text(int i) const = 0;
};

// The connection a journal's statements run on: a journal file (SQLite, Windows-1251
// text) or a journal on a server (PostgreSQL, UTF-8). The program's statements are
// written once, in the common SQL both take; what only one of them knows stays with
// the store of that kind.
class JournalConnection {
public:
    enum class Dialect { Sqlite, Postgres };

    virtual ~JournalConnection() = default;
    virtual Dialect dialect() const = 0;
    virtual std::unique_ptr<JournalStatement> prepare(const QString &sql) = 0;

    // Transactions; on a server a transaction begun inside another is a savepoint of it.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    // The database of a journal file; null for a server journal.
    virtual SQLite::Database *sqliteDatabase() { return nullptr; }
};
