/*
 * Runs one SQL text at a time on a journal file or a server journal. setSql() and bind() merely
 * record what to run; prepare() makes a live statement of it, step() moves it on by a row, and
 * close() ends it. While a KeptStatements guard exists for the query, close() parks the statement
 * in a per-thread pool under its SQL text and prepare() takes it back, which spares repeated
 * preparation. stmt_ tells whether the query is open and eof_ whether it stands on a row.
 */
#include "journal/TGradixZQuery.h"

#include "journal/JournalConnection.h"
#include "journal/JournalError.h"
#include "journal/KeptStatements.h"
#include "journal/SqliteConnection.h"

#include <unordered_map>

namespace {

// Statements kept for a query while a KeptStatements guard of it lives; an import
// writes with a dozen or so. Queries run on the thread of their journal, and each
// thread keeps its own.
constexpr std::size_t maxKept = 64;

// The pool of one query, keyed by SQL text. The count lets guards nest. A running statement is not
// in the map: prepare() moves it out and close() puts it back.
struct KeptSet {
    int guards = 0;
    std::unordered_map<QString, std::unique_ptr<JournalStatement>> statements;
};

std::unordered_map<const TGradixZQuery *, KeptSet> &keptSets()
{
    thread_local std::unordered_map<const TGradixZQuery *, KeptSet> sets;
    return sets;
}

// Looks up without inserting, so a query that has no guard gets no pool and its statements are
// destroyed on close.
KeptSet *keptSetOf(const TGradixZQuery *query)
{
    auto &sets = keptSets();
    if (sets.empty())
        return nullptr;
    const auto it = sets.find(query);
    return it == sets.end() ? nullptr : &it->second;
}

} // namespace

// connection_ is set from owned_, so owned_ must stay declared before it in the class.
TGradixZQuery::TGradixZQuery(SQLite::Database &connection, const QString &protocol)
    : owned_(std::make_unique<SqliteConnection>(connection)), connection_(owned_.get()), protocol_(protocol)
{
}

TGradixZQuery::TGradixZQuery(JournalConnection &connection)
    : connection_(&connection),
      protocol_(connection.dialect() == JournalConnection::Dialect::Sqlite ? QString::fromLatin1(sqliteProtocol)
                                                                          : QStringLiteral("postgresql"))
{
}

TGradixZQuery::~TGradixZQuery()
{
    stmt_.reset();
    // Kept statements live outside the object, so they are dropped here, before owned_ goes. A
    // stale entry would also pass to a later query created at the same address.
    keptSets().erase(this);
}

SQLite::Database *TGradixZQuery::sqliteDatabase() const
{
    return connection_->sqliteDatabase();
}

SQLite::Database &TGradixZQuery::connection() const
{
    if (SQLite::Database *db = connection_->sqliteDatabase())
        return *db;
    throw JournalError(QStringLiteral("Журнал на сервере не является файлом SQLite"));
}

bool TGradixZQuery::isSqlite() const
{
    return connection_->dialect() == JournalConnection::Dialect::Sqlite;
}

KeptStatements::KeptStatements(TGradixZQuery &query)
    : query_(query)
{
    ++keptSets()[&query].guards;
}

KeptStatements::~KeptStatements()
{
    auto &sets = keptSets();
    const auto it = sets.find(&query_);
    // A missing entry means the query was destroyed first, so query_ must not be touched. With two
    // nested guards the inner one lowers the count from 2 to 1 and leaves the pool alone.
    if (it == sets.end() || --it->second.guards > 0)
        return;
    // The set leaves the map before close() runs, so close() finds no pool and destroys the
    // current statement instead of parking it.
    const auto kept = sets.extract(it); // the kept statements go when this does
    query_.close();
}

void TGradixZQuery::setSql(const QString &sql)
{
    // Must come before sql_ changes, because close() files the statement under the old text.
    close();
    sql_ = sql;
    binds_.clear();
}

void TGradixZQuery::bind(int index, const QVariant &value)
{
    // Values are applied in call order by prepare(), so for a parameter bound twice the later
    // value is set last. They survive close(), and the query can be run again with them.
    binds_.append({QVariant(index), value});
}

void TGradixZQuery::bind(const QString &name, const QVariant &value)
{
    binds_.append({QVariant(name), value});
}

void TGradixZQuery::prepare()
{
    // Parks the statement of the previous run first, so running the same SQL again under a guard
    // finds it just below.
    close();
    try {
        if (KeptSet *set = keptSetOf(this)) {
            if (const auto kept = set->statements.find(sql_); kept != set->statements.end()) {
                stmt_ = std::move(kept->second);
                set->statements.erase(kept);
                // A reset keeps the old values; without this, a parameter left unbound now would
                // reuse the one from the previous run.
                stmt_->clearBindings();
            }
        }
        if (!stmt_)
            stmt_ = connection_->prepare(sql_);
        for (const auto &[where, value] : binds_) {
            // The variant's type tells the two kinds of bind() apart: an Int is a position,
            // anything else a name such as ":id" that the statement looks up.
            const int index = where.typeId() == QMetaType::Int ? where.toInt() : stmt_->parameterIndex(where.toString());
            if (index <= 0)
                throw JournalError(QStringLiteral("Параметр %1 не найден").arg(where.toString()));
            stmt_->bind(index, value);
        }
    } catch (...) {
        // A half-bound statement is destroyed directly, not through close(), which could park it.
        stmt_.reset();
        throw;
    }
}

void TGradixZQuery::step()
{
    try {
        eof_ = !stmt_->step();
    } catch (...) {
        stmt_.reset();
        eof_ = true;
        throw;
    }
}

void TGradixZQuery::exec()
{
    prepare();
    // At least one step is needed, since that is what executes an INSERT; it returns no row and
    // ends the loop. A statement that yields rows is run through to the last.
    do
        step();
    while (!eof_);
    close();
}

void TGradixZQuery::exec(const QString &sql, const QVariantList &values)
{
    setSql(sql);
    // List positions start at 0, SQL parameters at 1: values {5, "a"} become parameters 1 and 2.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    exec();
}

// Replaces the SQL text and bound values of this query even when it fails, and leaves it closed.
bool TGradixZQuery::tryExec(const QString &sql) noexcept
{
    try {
        exec(sql);
        return true;
    } catch (...) {
        return false;
    }
}

void TGradixZQuery::open()
{
    prepare();
    step();
}

void TGradixZQuery::open(const QString &sql, const QVariantList &values)
{
    setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    open();
}

void TGradixZQuery::next()
{
    // Does nothing on a closed query or past the last row, so a finished statement is not stepped
    // again.
    if (stmt_ && !eof_)
        step();
}

void TGradixZQuery::close()
{
    // A statement that cannot be reset is one whose last step failed: it is not kept.
    if (stmt_)
        if (KeptSet *set = keptSetOf(this); set && set->statements.size() < maxKept && stmt_->reset())
            set->statements[sql_] = std::move(stmt_);
    // Already empty if the statement was parked; otherwise this destroys it, for want of a guard,
    // a free place or a successful reset.
    stmt_.reset();
    eof_ = true;
}

// The column methods need an open statement but no row, so they also work on an empty result.
int TGradixZQuery::columnCount() const
{
    return stmt_ ? stmt_->columnCount() : 0;
}

QString TGradixZQuery::columnName(int i) const
{
    return stmt_ ? stmt_->columnName(i) : QString();
}

int TGradixZQuery::columnIndex(const QString &name) const
{
    return stmt_ ? stmt_->columnIndex(name) : -1;
}

int TGradixZQuery::checkedIndex(const QString &column) const
{
    // A closed query gives -1 as well, so reading by name then reports a missing field rather than
    // a missing record.
    const int i = columnIndex(column);
    if (i < 0)
        throw JournalError(QStringLiteral("Поле %1 не найдено").arg(column));
    return i;
}

QVariant TGradixZQuery::value(int i) const
{
    if (!stmt_ || eof_)
        throw JournalError(QStringLiteral("Нет текущей записи"));
    return stmt_->value(i);
}

QVariant TGradixZQuery::value(const QString &column) const
{
    return value(checkedIndex(column));
}

QString TGradixZQuery::text(int i) const
{
    if (!stmt_ || eof_)
        throw JournalError(QStringLiteral("Нет текущей записи"));
    return stmt_->text(i);
}

QString TGradixZQuery::text(const QString &column) const
{
    return text(checkedIndex(column));
}

bool TGradixZQuery::isNull(const QString &column) const
{
    return value(column).isNull();
}

// The transaction methods first close this query's own result set; other queries on the connection
// stay open.
void TGradixZQuery::StartTransaction()
{
    close();
    connection_->begin();
}

void TGradixZQuery::CommitTransaction()
{
    close();
    connection_->commit();
}

void TGradixZQuery::RollbackTransaction()
{
    close();
    connection_->rollback();
}

// Ask before anything else inserts on this connection, as the database remembers just the latest
// id. The query's SQL text and bound values are replaced.
QString TGradixZQuery::GetLastInserId()
{
    open(isSqlite() ? QStringLiteral("SELECT last_insert_rowid() as id") : QStringLiteral("SELECT lastval() as id"));
    const QString id = eof() ? QString() : text(QStringLiteral("id"));
    close();
    return id;
}

QString TGradixZQuery::insertReturningId(const QString &sql, const QVariantList &values)
{
    if (isSqlite()) {
        exec(sql, values);
        return GetLastInserId();
    }
    // The clause is appended as is, so the INSERT must have neither a closing semicolon nor a
    // RETURNING of its own.
    open(sql + QStringLiteral(" RETURNING id"), values);
    const QString id = eof() ? QString() : text(0);
    close();
    return id;
}
