/*
 * Marks cards as being edited, and journals as open, with PostgreSQL advisory locks on one
 * connection. The first key of each lock is a hash of the journal's name, the second is the card
 * id or journalOpenKey. held_ and open_ mirror what this session has taken, so repeated calls need
 * no query and the destructor knows what to unlock. When a card is refused, or someone asks who
 * has it, holders() reads the names from the server's own lock table.
 */
#include "server/CardHolds.h"

#include "server/PgPointers.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {
// The second key of the journal's own shared lock; card ids are positive.
constexpr qint32 journalOpenKey = -1;

// Sends every value as text and leaves the types to the casts in the SQL. The pointers borrow from
// `values`, which lives until the call returns.
PgResult run(PGconn *connection, const char *sql, std::initializer_list<QByteArray> values)
{
    std::vector<const char *> pointers;
    for (const QByteArray &value : values)
        pointers.push_back(value.constData());
    return PgResult(PQexecParams(connection, sql, int(pointers.size()), nullptr, pointers.data(), nullptr,
                                 nullptr, 0));
}

// Leaves `error` untouched on success, which lets hold() test it for emptiness afterwards.
bool succeeded(const PgResult &result, QString *error, PGconn *connection)
{
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(PQerrorMessage(connection)).trimmed();
    return false;
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// pg_locks shows the two keys as oids: their bits, unsigned.
QByteArray oidOf(qint32 key)
{
    // For example, journalOpenKey, -1, becomes 4294967295.
    return QByteArray::number(quint32(key));
}

// The holders of one advisory lock (two-key form), the asking connection left out.
const char holdersSql[] =
    "select a.application_name, a.usename from pg_locks l join pg_stat_activity a on a.pid = l.pid "
    "where l.locktype = 'advisory' and l.granted and l.objsubid = 2 "
    "and l.database = (select oid from pg_database where datname = current_database()) "
    "and l.classid = $1::oid and l.objid = $2::oid and l.pid <> pg_backend_pid() "
    "order by a.backend_start";

// An empty list means either that nobody else has the lock or that the query failed; only `error`
// tells the two apart.
QList<ClientName> holders(PGconn *connection, qint32 first, qint32 second, QString *error)
{
    QList<ClientName> names;
    const PgResult result = run(connection, holdersSql, {oidOf(first), oidOf(second)});
    if (!succeeded(result, error, connection))
        return names;
    for (int row = 0; row < PQntuples(result.get()); ++row)
        names << ClientName::fromConnection(QByteArray(PQgetvalue(result.get(), row, 0)),
                                            QString::fromUtf8(PQgetvalue(result.get(), row, 1)));
    return names;
}
} // namespace

CardHolds::CardHolds(PGconn *connection, const QString &journal) : connection_(connection), journal_(journal)
{
}

CardHolds::~CardHolds()
{
    // With the connection gone there is nothing to unlock: the server frees session locks when the
    // session ends.
    if (PQstatus(connection_) != CONNECTION_OK)
        return;
    for (const qint64 card : std::as_const(held_))
        run(connection_, "select pg_advisory_unlock($1::int, $2::int)", {number(journalKey(journal_)), number(card)});
    if (open_)
        run(connection_, "select pg_advisory_unlock_shared($1::int, $2::int)",
            {number(journalKey(journal_)), number(journalOpenKey)});
}

CardHolds::Attempt CardHolds::hold(qint64 card)
{
    Attempt attempt;
    // Advisory locks are counted per session, so taking one twice would need two unlocks, and
    // release() sends just one.
    if (held_.contains(card)) {
        attempt.held = true;
        return attempt;
    }
    // The lock's second key is a 32-bit integer. Refusing zero and negatives also keeps cards
    // apart from journalOpenKey.
    if (card <= 0 || card > std::numeric_limits<qint32>::max()) {
        attempt.error = QStringLiteral("номер карточки %1 вне допустимого").arg(card);
        return attempt;
    }
    // The holder may let go between the refusal and the question who it is: then try again.
    for (int round = 0; round < 2; ++round) {
        // The "try" form answers at once instead of waiting for the other editor to finish.
        const PgResult result = run(connection_, "select pg_try_advisory_lock($1::int, $2::int)",
                                    {number(journalKey(journal_)), number(card)});
        if (!succeeded(result, &attempt.error, connection_))
            return attempt;
        if (QByteArray(PQgetvalue(result.get(), 0, 0)) == "t") {
            held_.insert(card);
            attempt.held = true;
            return attempt;
        }
        const QList<ClientName> names = holders(connection_, journalKey(journal_), qint32(card), &attempt.error);
        if (!attempt.error.isEmpty())
            return attempt;
        if (!names.isEmpty()) {
            attempt.holder = names.first();
            return attempt;
        }
    }
    // Refused twice with no holder found either time: `held` is false, and both the holder and the
    // error stay empty.
    return attempt;
}

void CardHolds::release(qint64 card)
{
    // Unlocks only what this object took; an unknown card sends nothing to the server.
    if (!held_.remove(card))
        return;
    run(connection_, "select pg_advisory_unlock($1::int, $2::int)", {number(journalKey(journal_)), number(card)});
}

std::optional<ClientName> CardHolds::holderOf(qint64 card) const
{
    if (card <= 0 || card > std::numeric_limits<qint32>::max())
        return std::nullopt;
    // The error is dropped here, so a failed lookup reads the same as a card nobody else holds.
    const QList<ClientName> names = holders(connection_, journalKey(journal_), qint32(card), nullptr);
    if (names.isEmpty())
        return std::nullopt;
    return names.first();
}

bool CardHolds::markOpen(QString *error)
{
    if (open_)
        return true;
    // Shared locks do not exclude one another, so many connections can have the same journal open.
    const PgResult result = run(connection_, "select pg_advisory_lock_shared($1::int, $2::int)",
                                {number(journalKey(journal_)), number(journalOpenKey)});
    open_ = succeeded(result, error, connection_);
    return open_;
}

QList<ClientName> CardHolds::openedBy(PGconn *connection, const QString &journal, QString *error)
{
    return holders(connection, journalKey(journal), journalOpenKey, error);
}

QString CardHolds::refusal(const QString &cardName, const ClientName &holder)
{
    return QStringLiteral("Карточку «%1» редактирует %2.").arg(cardName, holder.description());
}

qint32 CardHolds::journalKey(const QString &journal)
{
    // The first four bytes of the digest form the key, read in a fixed byte order so that every
    // machine gets the same number. It may be negative; number() keeps the sign for the lock calls
    // and oidOf() converts it for the lookup.
    const QByteArray digest = QCryptographicHash::hash(journal.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint32>(digest.constData());
}
