#pragma once

#include <QString>
#include <QStringList>

// The program's statements in the form a PostgreSQL server takes them:
// - "?" parameters become $1, $2, … in order, ":name" parameters $n, one number a name;
// - identifiers in "…" or […] are the server's lower-case ones (the server folds the
//   unquoted ones itself), text in '…' and comments stay as written;
// - "INSERT OR REPLACE INTO t (…) VALUES (…)" becomes an insert that updates the row
//   of the same key, "INSERT OR IGNORE" one that leaves it.
// The statements the SQLite file store alone runs (upgrade, pragma) are not translated.
namespace PgSql {

struct Translated {
    QString sql;
    // The name of each parameter $1, $2, … (":name"), empty for a "?" parameter.
    QStringList parameters;
};

Translated translate(const QString &sql);

// The key an upsert of the table meets: the card id of the register's rows, the name of
// the register's defaults, else "id".
QString keyColumn(const QString &table);

} // namespace PgSql
