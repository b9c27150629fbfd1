#include "journal/SqliteFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

QByteArray head(const QString &path, int size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

// Closes a connection however the copy ends.
struct Connection {
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
};

void check(int rc, const Connection &c, bool atSource)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw SqliteFiles::CopyFailure{sqlite3_extended_errcode(c.db), c.error(), atSource};
}

void exec(const Connection &c, const char *sql, bool atSource)
{
    check(sqlite3_exec(c.db, sql, nullptr, nullptr, nullptr), c, atSource);
}

QString queryText(const Connection &c, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(c.db, sql, -1, &statement, nullptr), c, true);
    QString value;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    check(rc, c, true);
    return value;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

namespace SqliteFiles {

QString rollbackJournal(const QString &db)
{
    return db + QStringLiteral("-journal");
}

QString writeAheadLog(const QString &db)
{
    return db + QStringLiteral("-wal");
}

QString walIndex(const QString &db)
{
    return db + QStringLiteral("-shm");
}

bool hasHotJournal(const QString &db)
{
    // A journal SQLite finished with is deleted, truncated or has its header zeroed; one
    // that still starts with the journal's magic number holds a transaction to undo.
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return head(rollbackJournal(db), 8) == magic;
}

bool hasPendingLog(const QString &db)
{
    // The log's header alone is 32 bytes; a frame follows only for a committed change.
    return QFileInfo(writeAheadLog(db)).size() > 32;
}

bool isWalMode(const QString &db)
{
    const QByteArray header = head(db, 20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && header.at(18) == 2 && header.at(19) == 2;
}

QString leftoverProblem(const QString &db)
{
    if (hasHotJournal(db))
        return QStringLiteral("рядом с ним лежит файл «%1» незавершённой записи другой программы")
            .arg(native(rollbackJournal(db)));
    if (hasPendingLog(db))
        return QStringLiteral("рядом с ним лежит файл «%1» с изменениями другой программы, ещё не перенесёнными в журнал")
            .arg(native(writeAheadLog(db)));
    return {};
}

void copyThroughSqlite(const QString &source, const QString &target, const std::function<void()> &whileRead, bool *wal)
{
    Connection in;
    // Read-write, so that SQLite may play a hot journal back and fold a log in; a file
    // the system keeps from writing is opened read-only by SQLite on its own.
    check(sqlite3_open_v2(QFileInfo(source).absoluteFilePath().toUtf8().constData(), &in.db,
                          SQLITE_OPEN_READWRITE, nullptr),
          in, true);
    sqlite3_busy_timeout(in.db, 5000);
    // The first read recovers the file from a hot journal (under SQLite's locks).
    queryText(in, "SELECT count(*) FROM sqlite_master");
    const bool inWal = queryText(in, "PRAGMA journal_mode").compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    if (wal)
        *wal = inWal;
    if (inWal)
        sqlite3_exec(in.db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr); // best effort
    exec(in, "BEGIN", true);
    queryText(in, "SELECT count(*) FROM sqlite_master"); // holds the source for reading
    if (whileRead)
        whileRead();

    Connection out;
    check(sqlite3_open_v2(target.toUtf8().constData(), &out.db, SQLITE_OPEN_READWRITE, nullptr), out, false);
    sqlite3_backup *backup = sqlite3_backup_init(out.db, "main", in.db, "main");
    if (!backup)
        check(sqlite3_errcode(out.db), out, false);
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        // A source that cannot be read is told by the source; the copy's own faults by it.
        if (sqlite3_errcode(in.db) != SQLITE_OK && sqlite3_errcode(in.db) != SQLITE_ROW
            && sqlite3_errcode(in.db) != SQLITE_DONE)
            check(sqlite3_errcode(in.db), in, true);
        throw CopyFailure{rc, QString::fromUtf8(sqlite3_errstr(rc)),
                          rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT};
    }
    exec(in, "COMMIT", true);
    // The copy takes the source's header, write-ahead-log mark included: it is put back
    // to a rollback journal, which keeps every change inside the one file.
    exec(out, "PRAGMA journal_mode=DELETE", false);
}

} // namespace SqliteFiles
