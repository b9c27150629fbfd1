#pragma once

#include "journal/JournalConnection.h"

// The connection of a journal file (its working copy): SQLite through SQLiteCpp, text
// in Windows-1251. The database stays its owner's.
class SqliteConnection : public JournalConnection {
public:
    explicit SqliteConnection(SQLite::Database &db) : db_(db) {}

    Dialect dialect() const override { return Dialect::Sqlite; }
    std::unique_ptr<JournalStatement> prepare(const QString &sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    SQLite::Database *sqliteDatabase() override { return &db_; }

private:
    void run(const char *sql);

    SQLite::Database &db_;
};
