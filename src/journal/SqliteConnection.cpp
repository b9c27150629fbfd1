/*
 * Runs the journal's SQL on a SQLiteCpp database that it borrows and does not own. prepare() hands
 * out a statement that refers to that database directly, and begin(), commit() and rollback() send
 * fixed commands through run(). SQL text, names and text values pass through JournalText on their
 * way in and out, so callers deal in QString. Exceptions caught while preparing, binding, stepping
 * or running a command go to raise(), which turns them into JournalError.
 */
#include "journal/SqliteConnection.h"

#include "core/JournalDate.h"

#include "journal/JournalError.h"
#include "journal/JournalText.h"
#include "journal/StorageCheck.h"

#include <QByteArray>
#include <QDate>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace {

bool isAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool isAscii(const char *bytes)
{
    // The cast matters where char is signed: byte 0xCF would read as -49 and pass for ASCII. An
    // empty string counts as ASCII.
    for (; *bytes; ++bytes)
        if (static_cast<unsigned char>(*bytes) >= 0x80)
            return false;
    return true;
}

// The database's own words, except where the disk is at fault: those get a sentence
// saying what happened and where.
[[noreturn]] void raise(const std::exception &e, SQLite::Database &db)
{
    // Only SQLiteCpp's own exception carries a result code to look up. Other exceptions, and codes
    // that databaseProblem() answers with an empty string, fall through to the plain message
    // below.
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
    // The whole type must match after trimming and upper-casing: " datetime " is accepted, while
    // "DATE(10)" and "TIMESTAMP" are not.
    const QByteArray t = QByteArray(declared).trimmed().toUpper();
    return t == "DATE" || t == "DATETIME";
}

// The declared type of a result column; null for expressions.
const char *declaredType(SQLite::Statement &stmt, int i)
{
    // SQLiteCpp throws when a column has no declared type, as with count(*). Here that is an
    // ordinary answer, so it becomes null and isDateType() says no.
    try {
        return stmt.getColumnDeclaredType(i);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// One prepared statement. The constructor either fills stmt_ or throws, which is why the other
// methods use it without a null check.
class SqliteStatement : public JournalStatement {
public:
    SqliteStatement(SQLite::Database &db, const QString &sql)
        : db_(db)
    {
        try {
            stmt_ = std::make_unique<SQLite::Statement>(db_, JournalText::toDb(sql));
        } catch (const std::exception &e) {
            raise(e, db_);
        }
    }

    // SQLite answers 0 for a name the statement does not have; TGradixZQuery::prepare() relies on
    // that to report an unknown parameter.
    int parameterIndex(const QString &name) const override
    {
        return stmt_->getIndex(JournalText::toDb(name).c_str());
    }

    void bind(int index, const QVariant &value) override
    {
        try {
            if (value.isNull() || !value.isValid()) {
                stmt_->bind(index);
                return;
            }
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
            case QMetaType::Bool:
                // SQLite has a single signed 64-bit integer type, so the integer kinds share this
                // path; true is stored as 1.
                stmt_->bind(index, static_cast<int64_t>(value.toLongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                stmt_->bind(index, value.toDouble());
                break;
            case QMetaType::QDate:
                // Year-first text with fixed widths sorts and compares in date order: "2024-03-09"
                // comes before "2024-11-01".
                stmt_->bind(index, value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
                break;
            default:
                stmt_->bind(index, JournalText::toDb(value.toString()));
                break;
            }
        } catch (const std::exception &e) {
            raise(e, db_);
        }
    }

    void clearBindings() override { stmt_->clearBindings(); }

    bool step() override
    {
        try {
            return stmt_->executeStep();
        } catch (const std::exception &e) {
            raise(e, db_);
        }
    }

    // SQLite's reset repeats the error of a failed last step, so false means the statement should
    // not be reused; TGradixZQuery::close() drops it then.
    bool reset() noexcept override { return stmt_->tryReset() == SQLITE_OK; }

    int columnCount() const override { return stmt_->getColumnCount(); }

    QString columnName(int i) const override
    {
        return JournalText::fromDb(std::string(stmt_->getColumnName(i)));
    }

    // Returns the leftmost match, so of two result columns both named "id" the second is reachable
    // by index alone.
    int columnIndex(const QString &name) const override
    {
        // Cards and printing read every value by name: names are compared as the bytes the
        // statement holds when both sides are ASCII, and decoded only otherwise.
        const bool asciiName = isAscii(name);
        // Cyrillic letters have no Latin-1 form, so the conversion is made for ASCII names alone.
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

    QVariant value(int i) const override
    {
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
            // Reached for text and blobs only: a number in a DATE column comes back as a number.
            // Text that does not read as a date is returned as it stands, so the caller still sees
            // what was stored.
            if (isDateType(declaredType(*stmt_, i))) {
                const QDate d = JournalDate::read(t);
                if (d.isValid())
                    return d;
            }
            return t;
        }
        }
    }

    QString text(int i) const override
    {
        const SQLite::Column c = stmt_->getColumn(i);
        switch (c.getType()) {
        case SQLITE_NULL:
            return QString();
        case SQLITE_INTEGER:
            return QString::number(c.getInt64());
        case SQLITE_FLOAT:
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3", not
            // "0.30000000000000004".
            return QString::number(c.getDouble(), 'g', 15);
        default:
            return JournalText::fromDb(c.getText(), c.getBytes());
        }
    }

private:
    SQLite::Database &db_;
    std::unique_ptr<SQLite::Statement> stmt_;
};

} // namespace

// The statement refers to the database, not to this object, so it may outlive the connection but
// not the database.
std::unique_ptr<JournalStatement> SqliteConnection::prepare(const QString &sql)
{
    return std::make_unique<SqliteStatement>(db_, sql);
}

void SqliteConnection::run(const char *sql)
{
    try {
        db_.exec(sql);
    } catch (const std::exception &e) {
        raise(e, db_);
    }
}

// SQLite does not nest transactions: a second begin() before commit() or rollback() raises
// JournalError.
void SqliteConnection::begin()
{
    run("BEGIN TRANSACTION");
}

void SqliteConnection::commit()
{
    run("COMMIT TRANSACTION");
}

// After some errors, such as a full disk, SQLite may already have rolled back by itself; this
// command then fails and raises too.
void SqliteConnection::rollback()
{
    run("ROLLBACK TRANSACTION");
}
