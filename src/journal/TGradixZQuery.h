#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>

class JournalConnection;
class JournalStatement;
namespace SQLite {
class Database;
} // namespace SQLite

// A query on the journal connection: one SQL text with bound parameters, run as a
// statement (exec) or opened as a result set read row by row. The connection is a
// journal file's (text in Windows-1251) or a server journal's (JournalConnection).
// Every failure raises JournalError with the database's message.
//
//     TGradixZQuery q(db);
//     q.setSql("select * from notes where student_id=?");
//     q.bind(1, cardId);
//     for (q.open(); !q.eof(); q.next())
//         notes << q.text("note");
//     q.close();
class TGradixZQuery {
public:
    static constexpr char sqliteProtocol[] = "sqlite-3";

    explicit TGradixZQuery(SQLite::Database &connection,
                           const QString &protocol = QString::fromLatin1(sqliteProtocol));
    explicit TGradixZQuery(JournalConnection &connection);
    ~TGradixZQuery();
    TGradixZQuery(const TGradixZQuery &) = delete;
    TGradixZQuery &operator=(const TGradixZQuery &) = delete;

    JournalConnection &journalConnection() const { return *connection_; }
    // The journal file's database; null on a server journal.
    SQLite::Database *sqliteDatabase() const;
    // The journal file's database; raises JournalError on a server journal.
    SQLite::Database &connection() const;
    // True on a journal file, whose statements may use what only SQLite knows.
    bool isSqlite() const;
    const QString &protocol() const { return protocol_; }

    // Replaces the SQL text; closes the query and forgets bound values.
    void setSql(const QString &sql);
    const QString &sql() const { return sql_; }

    // Parameter values for the next exec/open: "?" parameters by index from 1, or
    // ":name" parameters by name (with the colon). QString binds as text, whole numbers
    // and bool as integers, double as a real, QDate as "yyyy-mm-dd" text, a null or
    // invalid QVariant as NULL.
    void bind(int index, const QVariant &value);
    void bind(const QString &name, const QVariant &value);

    // Runs the statement to its end.
    void exec();
    // Runs setSql(sql) and exec() with the given values for "?" parameters in order.
    void exec(const QString &sql, const QVariantList &values = {});
    // exec(sql), reporting a failure by the result instead of an error.
    bool tryExec(const QString &sql) noexcept;

    // Runs the statement and stands on its first row (eof() when there is none).
    void open();
    void open(const QString &sql, const QVariantList &values = {});
    bool isOpen() const { return bool(stmt_); }
    bool eof() const { return eof_; }
    void next();
    void close();

    // Columns of the open result set.
    int columnCount() const;
    QString columnName(int i) const;
    int columnIndex(const QString &name) const; // -1 when absent; case-insensitive
    bool hasColumn(const QString &name) const { return columnIndex(name) >= 0; }

    // Value of a column of the current row: QString (decoded text), qlonglong, double,
    // a null QVariant for NULL; columns declared DATE or DATETIME give a QDate when they
    // hold "yyyy-mm-dd" or "dd.mm.yyyy". Throws for an unknown column.
    QVariant value(int i) const;
    QVariant value(const QString &column) const;
    // The raw value as text: "" for NULL, decimal digits for integers, reals with a point.
    QString text(int i) const;
    QString text(const QString &column) const;
    bool isNull(const QString &column) const;

    // Transaction statements in the form of the connection's protocol.
    void StartTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    // Id the database gave to the last inserted row, as text.
    QString GetLastInserId();
    // Runs an INSERT into a table with an "id" column and returns the id of the new row.
    QString insertReturningId(const QString &sql, const QVariantList &values);

private:
    void prepare();
    void step();
    int checkedIndex(const QString &column) const;

    std::unique_ptr<JournalConnection> owned_; // the adapter of a database handed in
    JournalConnection *connection_;
    QString protocol_;
    QString sql_;
    QList<std::pair<QVariant, QVariant>> binds_; // (index or name, value)
    std::unique_ptr<JournalStatement> stmt_;
    bool eof_ = true;
};
