#pragma once

#include "journal/JournalConnection.h"
#include "server/PgPointers.h"
#include "server/ServerLogin.h"

#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <unordered_map>

struct ServerUri;

// The connection of a server journal: PostgreSQL through libpq, UTF-8 text, the
// journal's schema first in the search path. The program's statements are translated
// (PgSql) and prepared once per text; values are always bound, converted for the type
// the server gives each parameter, so that an empty text is no number and no date but
// NULL, as the file keeps "" there. Results come back as the file's do: whole numbers
// as qlonglong, dates as QDate, column names in the journal's own spelling.
class ServerConnection : public JournalConnection {
public:
    // Connects to the database of `uri` as ServerLogin does (the password from libpq's
    // files, else asked through `askPassword` when given). Raises JournalError with a
    // Russian sentence: the server cannot be reached, the password is wrong.
    static std::unique_ptr<ServerConnection> connect(const ServerUri &uri,
                                                     const ServerLogin::AskPassword &askPassword = {});
    ~ServerConnection() override;

    Dialect dialect() const override { return Dialect::Postgres; }
    std::unique_ptr<JournalStatement> prepare(const QString &sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const;

    PGconn *handle() const { return connection_.get(); }
    const QString &schema() const { return schema_; }
    // Puts the journal's schema first in the search path and reads its column names.
    void useSchema(const QString &schema);

    // Runs `sql` (already in the server's form, $n parameters) with text parameters
    // (a null QByteArray is NULL). Raises JournalError.
    PgResult run(const QString &sql, const QByteArrayList &parameters = {});
    // The first value of the first row, or a null QString.
    QString value(const QString &sql, const QByteArrayList &parameters = {});

    // The column's name as the journal spells it ("FIO" for the server's "fio").
    QString columnName(const char *serverName) const;
    // A quoted identifier for the server.
    QString identifier(const QString &name) const;

    // The Russian sentence for the failure of `result` (or of the connection).
    QString failure(const PGresult *result) const;
    [[noreturn]] void raise(const PGresult *result) const;

    struct Prepared {
        QByteArray name;
        QStringList parameters; // ":name" of each $n, or empty
        QList<unsigned> types;  // the server's type of each $n
    };
    const Prepared &prepared(const QString &sql);
    // Statements run by name only: the transaction commands of the file's form, which
    // begin or end the transaction of an import.
    void beforeCommand(const QString &sql);
    void afterCommand(const QString &sql);

private:
    explicit ServerConnection(PgConnection connection);

    PgConnection connection_;
    QString schema_;
    QHash<QString, QString> names_; // lower case -> the journal's spelling
    // Node-based: a statement keeps its entry while others are added.
    std::unordered_map<QString, Prepared> prepared_;
    QStringList transactions_; // "" for BEGIN, else the savepoint of a nested one
    QString impliedSavepoint_;  // a SAVEPOINT that began the transaction, as SQLite's does
    int nextStatement_ = 0;
};
