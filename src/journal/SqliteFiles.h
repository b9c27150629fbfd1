#pragma once

#include <QString>

#include <functional>

// A journal as SQLite keeps it on disk: the file and the companions other SQLite programs
// may leave beside it (a rollback journal "…-journal" of an unfinished transaction, a
// write-ahead log "…-wal" with its index "…-shm").
namespace SqliteFiles {

QString rollbackJournal(const QString &db);
QString writeAheadLog(const QString &db);
QString walIndex(const QString &db);

// A rollback journal holding an unfinished transaction ("hot"): until SQLite plays it
// back, the file itself is half-written.
bool hasHotJournal(const QString &db);
// A write-ahead log with committed changes the file itself does not hold yet.
bool hasPendingLog(const QString &db);
// The file's header marks it as kept in write-ahead-log mode.
bool isWalMode(const QString &db);

// Why `db` must not be written over now, as a clause naming the leftover file
// ("рядом с ним лежит файл «…-journal» незавершённой записи другой программы"); empty when
// nothing is left beside it.
QString leftoverProblem(const QString &db);

// Copies the database `source` into the new file `target` through SQLite itself: a hot
// rollback journal is played back first (and removed by SQLite), a write-ahead log is
// folded in, and the copy is in rollback-journal mode. `whileRead` runs while the source
// is held for reading (nothing else can commit to it in rollback mode), to stamp it.
// Raises CopyFailure; `wal` receives whether the source was in write-ahead-log mode.
struct CopyFailure {
    int code = 0;          // SQLite's extended result code
    QString reason;        // SQLite's words
    bool atSource = true;  // reading the source failed, not writing the copy
};
void copyThroughSqlite(const QString &source, const QString &target, const std::function<void()> &whileRead,
                       bool *wal = nullptr);

} // namespace SqliteFiles
