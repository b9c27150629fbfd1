/*
 * Carries the journal's statements to a PostgreSQL server over libpq. A ServerStatement translates
 * its SQL, turns bound values into text for the type the server expects, runs on the first step()
 * and then walks a result held in memory. ServerConnection keeps the session: the cache of
 * prepared statements, the schema's column names and the transaction state. Statements with
 * parameters go through prepared(); those without are sent between beforeCommand() and
 * afterCommand(), which supply the transaction SQLite would open for a savepoint. Failures
 * reported by the server are raised as JournalError.
 */
#include "server/ServerConnection.h"

#include "journal/JournalError.h"
#include "server/ServerLogin.h"
#include "server/PgSql.h"
#include "server/ServerUri.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// The server's type numbers (pg_type) the program meets.
enum : unsigned {
    boolType = 16,
    int8Type = 20,
    int2Type = 21,
    int4Type = 23,
    oidType = 26,
    float4Type = 700,
    float8Type = 701,
    numericType = 1700,
    dateType = 1082,
    timestampType = 1114,
    timestampTzType = 1184,
};

bool isWhole(unsigned type)
{
    return type == int8Type || type == int2Type || type == int4Type || type == oidType;
}

bool isReal(unsigned type)
{
    return type == float4Type || type == float8Type || type == numericType;
}

bool isDate(unsigned type)
{
    return type == dateType || type == timestampType || type == timestampTzType;
}

QString serverText(const char *text)
{
    return QString::fromUtf8(text).trimmed();
}

// A value as the text the server takes for a parameter of `type`; a null array is NULL.
QByteArray parameterText(const QVariant &value, unsigned type)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.typeId();
    const bool number = id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong
        || id == QMetaType::ULongLong || id == QMetaType::Long || id == QMetaType::Short;
    if (id == QMetaType::Bool) {
        // A number column would not accept "true", so outside boolean parameters a flag goes as 1
        // or 0, which is also how value() gives it back.
        if (type == boolType)
            return value.toBool() ? "true" : "false";
        return value.toBool() ? "1" : "0";
    }
    if (number)
        return QByteArray::number(value.toLongLong());
    // Seventeen digits carry a double over unchanged. For other types 15 avoid a tail: 0.1 goes
    // into a text column as 0.1, not 0.10000000000000001.
    if (id == QMetaType::Double || id == QMetaType::Float)
        return QByteArray::number(value.toDouble(), 'g', isReal(type) ? 17 : 15);
    if (id == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    const QString text = value.toString();
    if (isWhole(type) || isReal(type) || isDate(type) || type == boolType) {
        // The file keeps "" in a number or date left empty; the server keeps nothing.
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return {};
        if (isDate(type)) {
            // A date typed as 05.03.2024 is sent as 2024-03-05, with whatever follows the tenth
            // character dropped. Other spellings go on as they are, and the server decides whether
            // to take them.
            const QDate dotted = QDate::fromString(trimmed.left(10), QStringLiteral("dd.MM.yyyy"));
            if (dotted.isValid())
                return dotted.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        }
        return trimmed.toUtf8();
    }
    QByteArray bytes = text.toUtf8();
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

// One statement on the server, run as a whole on the first step(). A null result_ means "not run
// yet", and reset() returns to that state; row_ counts through the rows already fetched. prepared_
// points into the connection's cache, which useSchema() empties, so a statement with parameters
// must not be used after the schema changes, and the connection has to outlive its statements.
class ServerStatement : public JournalStatement {
public:
    ServerStatement(ServerConnection &connection, const QString &sql)
        : connection_(connection), sql_(sql)
    {
        const PgSql::Translated translated = PgSql::translate(sql);
        text_ = translated.sql;
        // Only statements with parameters are prepared. Preparing asks the server for the
        // parameter types, so a mistake in such SQL is raised here, in the constructor; without
        // parameters it shows at the first step().
        if (!translated.parameters.isEmpty()) {
            prepared_ = &connection_.prepared(sql);
            values_.resize(prepared_->types.size());
        }
    }

    int parameterIndex(const QString &name) const override
    {
        // The name includes its colon, as translate() stores it. Positions start at 1; an unknown
        // name gives -1 + 1 = 0, which bind() refuses.
        return prepared_ ? int(prepared_->parameters.indexOf(name)) + 1 : 0;
    }

    void bind(int index, const QVariant &value) override
    {
        if (!prepared_ || index < 1 || index > values_.size())
            throw JournalError(QStringLiteral("Параметр %1 не найден").arg(index));
        values_[index - 1] = parameterText(value, prepared_->types.at(index - 1));
    }

    void clearBindings() override
    {
        for (QByteArray &v : values_)
            v = QByteArray();
    }

    bool step() override
    {
        // With two rows the calls return true, true, false. A statement that gives no rows returns
        // false at once, though it has run. Further calls after the end do not run it again; that
        // takes a reset().
        if (!result_) {
            run();
            row_ = 0;
        } else {
            ++row_;
        }
        return row_ < rows_;
    }

    bool reset() noexcept override
    {
        // The bound values stay, so the next step() runs the statement again with them unless
        // clearBindings() or bind() changes them.
        result_.reset();
        rows_ = 0;
        row_ = -1;
        return true;
    }

    int columnCount() const override { return result_ ? PQnfields(result_.get()) : 0; }

    QString columnName(int i) const override { return connection_.columnName(PQfname(result_.get(), i)); }

    int columnIndex(const QString &name) const override
    {
        if (!result_)
            return -1;
        const QByteArray lower = name.toLower().toUtf8();
        const int n = PQnfields(result_.get());
        for (int i = 0; i < n; ++i)
            if (qstricmp(PQfname(result_.get(), i), lower.constData()) == 0)
                return i;
        return -1;
    }

    QVariant value(int i) const override
    {
        if (PQgetisnull(result_.get(), row_, i))
            return QVariant();
        const char *raw = PQgetvalue(result_.get(), row_, i);
        const unsigned type = PQftype(result_.get(), i);
        if (isWhole(type))
            return QVariant(qlonglong(QByteArray(raw).toLongLong()));
        if (isReal(type))
            return QVariant(QByteArray(raw).toDouble());
        if (type == boolType)
            return QVariant(qlonglong(raw[0] == 't' ? 1 : 0));
        if (isDate(type)) {
            // The DateStyle set in connect() puts yyyy-MM-dd in the first ten characters. A
            // timestamp 2024-03-05 10:20:30 gives the date 2024-03-05 without the time; text()
            // keeps the full string.
            const QDate d = QDate::fromString(QString::fromLatin1(raw, 10), QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                return d;
        }
        return QString::fromUtf8(raw, PQgetlength(result_.get(), row_, i));
    }

    QString text(int i) const override
    {
        if (PQgetisnull(result_.get(), row_, i))
            return QString();
        const char *raw = PQgetvalue(result_.get(), row_, i);
        const unsigned type = PQftype(result_.get(), i);
        if (type == boolType)
            return raw[0] == 't' ? QStringLiteral("1") : QStringLiteral("0");
        // Fifteen digits hide binary remainders: 0.30000000000000004 is shown as 0.3, and a
        // numeric 2.50 as 2.5.
        if (isReal(type))
            return QString::number(QByteArray(raw).toDouble(), 'g', 15);
        return QString::fromUtf8(raw, PQgetlength(result_.get(), row_, i));
    }

private:
    void run()
    {
        PGconn *pg = connection_.handle();
        if (prepared_) {
            QList<const char *> pointers;
            for (const QByteArray &v : values_)
                pointers << (v.isNull() ? nullptr : v.constData());
            result_.reset(PQexecPrepared(pg, prepared_->name.constData(), int(pointers.size()), pointers.constData(),
                                         nullptr, nullptr, 0));
        } else {
            connection_.beforeCommand(text_);
            result_.reset(PQexecParams(pg, text_.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
        }
        const ExecStatusType status = PQresultStatus(result_.get());
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            // Taking the result out leaves result_ null, so the statement counts as not run and a
            // later step() tries it again. The local owner keeps the result alive while raise()
            // reads it.
            const PgResult failed = std::move(result_);
            connection_.raise(failed.get());
        }
        if (!prepared_)
            connection_.afterCommand(text_);
        rows_ = status == PGRES_TUPLES_OK ? PQntuples(result_.get()) : 0;
    }

    ServerConnection &connection_;
    QString sql_;
    QString text_;
    const ServerConnection::Prepared *prepared_ = nullptr;
    QByteArrayList values_;
    PgResult result_;
    int rows_ = 0;
    int row_ = -1;
};

const QRegularExpression &savepointForm()
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*SAVEPOINT\s+(\w+)\s*;?\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form;
}

const QRegularExpression &releaseForm()
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*RELEASE\s+(?:SAVEPOINT\s+)?(\w+)\s*;?\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form;
}

} // namespace

ServerConnection::ServerConnection(PgConnection connection)
    : connection_(std::move(connection))
{
}

ServerConnection::~ServerConnection() = default;

std::unique_ptr<ServerConnection> ServerConnection::connect(const ServerUri &uri,
                                                           const ServerLogin::AskPassword &askPassword)
{
    if (!uri.isValid())
        throw JournalError(uri.error);
    QString error;
    PgConnection pg = ServerLogin::connect(uri.conninfo, askPassword, &error);
    if (!pg) {
        // Without a question to ask, the password can only come from where libpq looks.
        if (!askPassword && error.contains(QLatin1String("password"), Qt::CaseInsensitive))
            error += QStringLiteral("\nПрограмма паролей не хранит: запишите пароль в файл паролей PostgreSQL "
                                    "(~/.pgpass, в Windows %APPDATA%\\postgresql\\pgpass.conf), в файл служб "
                                    "или в переменную PGPASSWORD.");
        throw JournalError(error);
    }
    // Texts are converted with toUtf8 and fromUtf8 here, so the session must speak UTF-8 whatever
    // default the server or the system has.
    if (PQsetClientEncoding(pg.get(), "UTF8") != 0)
        throw JournalError(QStringLiteral("Сервер журналов не принимает текст в UTF-8"));
    std::unique_ptr<ServerConnection> connection(new ServerConnection(std::move(pg)));
    connection->run(QStringLiteral("SET DateStyle TO ISO, YMD"));
    connection->run(QStringLiteral("SET client_min_messages TO warning"));
    return connection;
}

void ServerConnection::useSchema(const QString &schema)
{
    // SET takes no parameters, set_config does; false keeps the path for the session and not just
    // for the transaction.
    run(QStringLiteral("SELECT set_config('search_path', $1, false)"), {(identifier(schema) + QStringLiteral(", public")).toUtf8()});
    schema_ = schema;
    prepared_.clear(); // prepared statements name tables of the schema they were made in
    run(QStringLiteral("DEALLOCATE ALL"));
    names_.clear();
    // Found through the search path set above. The map leads from lower-case names, as the server
    // reports them, back to the spelling stored in the table, for columnName().
    const PgResult names = run(QStringLiteral("SELECT name FROM gradix_columns"));
    for (int i = 0; i < PQntuples(names.get()); ++i) {
        const QString name = QString::fromUtf8(PQgetvalue(names.get(), i, 0));
        names_.insert(name.toLower(), name);
    }
}

QString ServerConnection::columnName(const char *serverName) const
{
    const QString name = QString::fromUtf8(serverName);
    return names_.value(name, name);
}

QString ServerConnection::identifier(const QString &name) const
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString ServerConnection::failure(const PGresult *result) const
{
    // Comes first because with the connection gone the later wordings about rights or values would
    // mislead.
    if (PQstatus(connection_.get()) != CONNECTION_OK)
        return QStringLiteral("Связь с сервером журналов прервалась: %1")
            .arg(serverText(PQerrorMessage(connection_.get())));
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString why = primary ? serverText(primary) : serverText(PQerrorMessage(connection_.get()));
    const QByteArray code(state ? state : "");
    if (code == "42501")
        return QStringLiteral("У пользователя сервера нет права на это действие в журнале: %1").arg(why);
    if (code == "25006")
        return QStringLiteral("Журнал открыт только для чтения: изменения на сервере не записаны (%1)").arg(why);
    // PostgreSQL's codes for text that is no valid value, a malformed date, a date out of range
    // and a number out of range.
    if (code == "22P02" || code == "22007" || code == "22008" || code == "22003")
        return QStringLiteral("Значение не подходит полю журнала: %1").arg(why);
    return QStringLiteral("Сервер журналов отказал: %1").arg(why);
}

void ServerConnection::raise(const PGresult *result) const
{
    throw JournalError(failure(result));
}

PgResult ServerConnection::run(const QString &sql, const QByteArrayList &parameters)
{
    QList<const char *> pointers;
    for (const QByteArray &p : parameters)
        pointers << (p.isNull() ? nullptr : p.constData());
    PgResult result(PQexecParams(connection_.get(), sql.toUtf8().constData(), int(pointers.size()), nullptr,
                                 pointers.constData(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        raise(result.get());
    return result;
}

QString ServerConnection::value(const QString &sql, const QByteArrayList &parameters)
{
    const PgResult result = run(sql, parameters);
    // No row, no column and NULL give the same null string; an empty text gives an empty string
    // that is not null, so isNull() tells it apart from them.
    if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0 || PQgetisnull(result.get(), 0, 0))
        return {};
    return QString::fromUtf8(PQgetvalue(result.get(), 0, 0));
}

// The cache is keyed by the SQL as the program wrote it. A new statement is prepared, described to
// learn its parameter types and stored after both succeeded, so a failed one is tried afresh next
// time.
const ServerConnection::Prepared &ServerConnection::prepared(const QString &sql)
{
    if (const auto it = prepared_.find(sql); it != prepared_.end())
        return it->second;
    const PgSql::Translated translated = PgSql::translate(sql);
    Prepared p;
    p.name = "gradix_" + QByteArray::number(++nextStatement_);
    p.parameters = translated.parameters;
    const PgResult made(PQprepare(connection_.get(), p.name.constData(), translated.sql.toUtf8().constData(), 0, nullptr));
    if (PQresultStatus(made.get()) != PGRES_COMMAND_OK)
        raise(made.get());
    const PgResult described(PQdescribePrepared(connection_.get(), p.name.constData()));
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
        raise(described.get());
    for (int i = 0; i < PQnparams(described.get()); ++i)
        p.types << PQparamtype(described.get(), i);
    while (p.parameters.size() < p.types.size())
        p.parameters << QString();
    return prepared_.emplace(sql, std::move(p)).first->second;
}

bool ServerConnection::inTransaction() const
{
    return PQtransactionStatus(connection_.get()) != PQTRANS_IDLE;
}

void ServerConnection::beforeCommand(const QString &sql)
{
    // SQLite begins a transaction with a SAVEPOINT outside one and ends it with its
    // RELEASE; the server wants the transaction begun first.
    const QRegularExpressionMatch savepoint = savepointForm().match(sql);
    // SAVEPOINT a outside a transaction sends BEGIN, then SAVEPOINT a. A nested SAVEPOINT b finds
    // the transaction open and adds nothing. The name is kept in lower case because the server
    // folds it, so RELEASE A matches.
    if (savepoint.hasMatch() && !inTransaction()) {
        run(QStringLiteral("BEGIN"));
        impliedSavepoint_ = savepoint.captured(1).toLower();
    }
}

void ServerConnection::afterCommand(const QString &sql)
{
    if (impliedSavepoint_.isEmpty())
        return;
    const QRegularExpressionMatch release = releaseForm().match(sql);
    if (release.hasMatch() && release.captured(1).toLower() == impliedSavepoint_) {
        // After RELEASE the server still has the transaction open, and COMMIT is what writes it.
        // The name is cleared first, so a COMMIT that fails leaves no stale name behind.
        impliedSavepoint_.clear();
        run(QStringLiteral("COMMIT"));
    } else if (QStringView(sql).trimmed().startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive)
               && !sql.contains(QLatin1String(" TO "), Qt::CaseInsensitive) && !inTransaction()) {
        // A full ROLLBACK has ended the transaction, and the savepoint went with it. ROLLBACK TO
        // leaves both in place, so the name stays.
        impliedSavepoint_.clear();
    }
}

void ServerConnection::begin()
{
    // transactions_ gets an empty string for a real BEGIN and a savepoint name for a nested call:
    // two calls in a row give "" and gradix_nested_2. If an implied savepoint opened the
    // transaction, the first entry is gradix_nested_1, so commit() releases that and leaves the
    // outer transaction open.
    if (inTransaction()) {
        const QString name = QStringLiteral("gradix_nested_%1").arg(transactions_.size() + 1);
        run(QStringLiteral("SAVEPOINT ") + name);
        transactions_ << name;
    } else {
        run(QStringLiteral("BEGIN"));
        transactions_ = {QString()};
    }
}

void ServerConnection::commit()
{
    const QString name = transactions_.isEmpty() ? QString() : transactions_.takeLast();
    if (name.isEmpty()) {
        transactions_.clear();
        // COMMIT of a failed transaction rolls back and says nothing: the server's word
        // is asked for first.
        if (PQtransactionStatus(connection_.get()) == PQTRANS_INERROR) {
            run(QStringLiteral("ROLLBACK"));
            throw JournalError(QStringLiteral("Изменение не записано на сервер: транзакция прервана ошибкой."));
        }
        run(QStringLiteral("COMMIT"));
    } else {
        run(QStringLiteral("RELEASE SAVEPOINT ") + name);
    }
}

void ServerConnection::rollback()
{
    const QString name = transactions_.isEmpty() ? QString() : transactions_.takeLast();
    if (name.isEmpty()) {
        transactions_.clear();
        if (!inTransaction())
            throw JournalError(QStringLiteral("Нет начатой транзакции"));
        run(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the changes but keeps the savepoint, so it is released as well;
        // otherwise it would remain until the transaction ends.
        run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
        run(QStringLiteral("RELEASE SAVEPOINT ") + name);
    }
}

std::unique_ptr<JournalStatement> ServerConnection::prepare(const QString &sql)
{
    return std::make_unique<ServerStatement>(*this, sql);
}
