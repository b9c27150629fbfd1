#include "journal/TGradixZQuery.h"

#include "core/JournalDate.h"

#include "journal/JournalError.h"
#include "journal/KeptStatements.h"
#include "journal/JournalText.h"
#include "journal/StorageCheck.h"

#include <QByteArray>
#include <QDate>

#include <memory>
#include <unordered_map>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace {

// Statements kept for a query while a KeptStatements guard of it lives; an import
// writes with a dozen or so. Queries run on the thread of their journal, and each
// thread keeps its own.
constexpr std::size_t maxKept = 64;

struct KeptSet {
    int guards = 0;
    std::unordered_map<QString, std::unique_ptr<SQLite::Statement>> statements;
};

std::unordered_map<const TGradixZQuery *, KeptSet> &keptSets()
{
    thread_local std::unordered_map<const TGradixZQuery *, KeptSet> sets;
    return sets;
}

KeptSet *keptSetOf(const TGradixZQuery *query)
{
    auto &sets = keptSets();
    if (sets.empty())
        return nullptr;
    const auto it = sets.find(query);
    return it == sets.end() ? nullptr : &it->second;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isAscii(const char *bytes)
{
    for (; *bytes; ++bytes)
        if (static_cast<unsigned char>(*bytes) >= 0x80)
            return false;
    return true;
}

// The database's own words, except where the disk is at fault: those get a sentence
// saying what happened and where.
[[noreturn]] void raise(const std::exception &e, SQLite::Database &db)
{
    if (const auto *failure = dynamic_cast<const SQLite::Exception *>(&e)) {
        const char *file = sqlite3_db_filename(db.getHandle(), "main");
        const QString problem = StorageCheck::databaseProblem(failure->getErrorCode(),
                                                              file ? QString::fromUtf8(file) : QString());
        if (!problem.isEmpty())
            throw JournalError(QStringLiteral("Изменение не записано: %1.").arg(problem));
    }
    throw JournalError(JournalText::fromDb(std::string(e.what())));
}

bool isDateType(const char *declared)
{
    if (!declared)
        return false;
    const QByteArray t = QByteArray(declared).trimmed().toUpper();
    return t == "DATE" || t == "DATETIME";
}

// The declared type of a result column; null for expressions.
const char *declaredType(SQLite::Statement &stmt, int i)
{
    try {
        return stmt.getColumnDeclaredType(i);
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

TGradixZQuery::TGradixZQuery(SQLite::Database &connection, const QString &protocol)
    : db_(connection), protocol_(protocol)
{
}

TGradixZQuery::~TGradixZQuery()
{
    keptSets().erase(this);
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
    if (it == sets.end() || --it->second.guards > 0)
        return;
    const auto kept = sets.extract(it); // the kept statements go when this does
    query_.close();
}

void TGradixZQuery::setSql(const QString &sql)
{
    close();
    sql_ = sql;
    binds_.clear();
}

void TGradixZQuery::bind(int index, const QVariant &value)
{
    binds_.append({QVariant(index), value});
}

void TGradixZQuery::bind(const QString &name, const QVariant &value)
{
    binds_.append({QVariant(name), value});
}

void TGradixZQuery::prepare()
{
    close();
    try {
        if (KeptSet *set = keptSetOf(this)) {
            if (const auto kept = set->statements.find(sql_); kept != set->statements.end()) {
                stmt_ = std::move(kept->second);
                set->statements.erase(kept);
                stmt_->clearBindings();
            }
        }
        if (!stmt_)
            stmt_ = std::make_unique<SQLite::Statement>(db_, JournalText::toDb(sql_));
        for (const auto &[where, value] : binds_) {
            const int index = where.typeId() == QMetaType::Int
                ? where.toInt()
                : stmt_->getIndex(JournalText::toDb(where.toString()).c_str());
            if (index <= 0)
                throw JournalError(QStringLiteral("Параметр %1 не найден").arg(where.toString()));
            if (value.isNull() || !value.isValid()) {
                stmt_->bind(index);
                continue;
            }
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
            case QMetaType::Bool:
                stmt_->bind(index, static_cast<int64_t>(value.toLongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                stmt_->bind(index, value.toDouble());
                break;
            case QMetaType::QDate:
                stmt_->bind(index, value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
                break;
            default:
                stmt_->bind(index, JournalText::toDb(value.toString()));
                break;
            }
        }
    } catch (const JournalError &) {
        stmt_.reset();
        throw;
    } catch (const std::exception &e) {
        stmt_.reset();
        raise(e, db_);
    }
}

void TGradixZQuery::step()
{
    try {
        eof_ = !stmt_->executeStep();
    } catch (const std::exception &e) {
        stmt_.reset();
        eof_ = true;
        raise(e, db_);
    }
}

void TGradixZQuery::exec()
{
    prepare();
    do
        step();
    while (!eof_);
    close();
}

void TGradixZQuery::exec(const QString &sql, const QVariantList &values)
{
    setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    exec();
}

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
    if (stmt_ && !eof_)
        step();
}

void TGradixZQuery::close()
{
    // A statement that cannot be reset is one whose last step failed: it is not kept.
    if (stmt_)
        if (KeptSet *set = keptSetOf(this); set && set->statements.size() < maxKept && stmt_->tryReset() == SQLITE_OK)
            set->statements[sql_] = std::move(stmt_);
    stmt_.reset();
    eof_ = true;
}

int TGradixZQuery::columnCount() const
{
    return stmt_ ? stmt_->getColumnCount() : 0;
}

QString TGradixZQuery::columnName(int i) const
{
    return stmt_ ? JournalText::fromDb(std::string(stmt_->getColumnName(i))) : QString();
}

int TGradixZQuery::columnIndex(const QString &name) const
{
    // Cards and printing read every value by name: names are compared as the bytes the
    // statement holds when both sides are ASCII, and decoded only otherwise.
    const bool asciiName = isAscii(name);
    const QByteArray latin = asciiName ? name.toLatin1() : QByteArray();
    for (int i = 0; i < columnCount(); ++i) {
        const char *column = stmt_->getColumnName(i);
        if (asciiName && isAscii(column)) {
            if (qstricmp(column, latin.constData()) == 0)
                return i;
        } else if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int TGradixZQuery::checkedIndex(const QString &column) const
{
    const int i = columnIndex(column);
    if (i < 0)
        throw JournalError(QStringLiteral("Поле %1 не найдено").arg(column));
    return i;
}

QVariant TGradixZQuery::value(int i) const
{
    if (!stmt_ || eof_)
        throw JournalError(QStringLiteral("Нет текущей записи"));
    const SQLite::Column c = stmt_->getColumn(i);
    switch (c.getType()) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(c.getInt64()));
    case SQLITE_FLOAT:
        return QVariant(c.getDouble());
    default: {
        const QString t = text(i);
        if (isDateType(declaredType(*stmt_, i))) {
            const QDate d = JournalDate::read(t);
            if (d.isValid())
                return d;
        }
        return t;
    }
    }
}

QVariant TGradixZQuery::value(const QString &column) const
{
    return value(checkedIndex(column));
}

QString TGradixZQuery::text(int i) const
{
    if (!stmt_ || eof_)
        throw JournalError(QStringLiteral("Нет текущей записи"));
    const SQLite::Column c = stmt_->getColumn(i);
    switch (c.getType()) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(c.getInt64());
    case SQLITE_FLOAT:
        return QString::number(c.getDouble(), 'g', 15);
    default: {
        const char *bytes = c.getText();
        return JournalText::fromDb(bytes, c.getBytes());
    }
    }
}

QString TGradixZQuery::text(const QString &column) const
{
    return text(checkedIndex(column));
}

bool TGradixZQuery::isNull(const QString &column) const
{
    return value(column).isNull();
}

bool TGradixZQuery::isSqlite() const
{
    return protocol_ == QLatin1String(sqliteProtocol);
}

void TGradixZQuery::StartTransaction()
{
    exec(isSqlite() ? QStringLiteral("BEGIN TRANSACTION") : QStringLiteral("START TRANSACTION"));
}

void TGradixZQuery::CommitTransaction()
{
    exec(isSqlite() ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("COMMIT"));
}

void TGradixZQuery::RollbackTransaction()
{
    exec(isSqlite() ? QStringLiteral("ROLLBACK TRANSACTION") : QStringLiteral("ROLLBACK"));
}

QString TGradixZQuery::GetLastInserId()
{
    open(isSqlite() ? QStringLiteral("SELECT last_insert_rowid() as id")
                    : QStringLiteral("SELECT last_insert_id() as id"));
    const QString id = eof() ? QString() : text(QStringLiteral("id"));
    close();
    return id;
}
