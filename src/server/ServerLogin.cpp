/*
 * Opens connections for the program and asks the user for a password when libpq has none that
 * works. connect() first tries a password typed earlier for the same conninfo, or else leaves the
 * search to libpq, and then asks in a loop. A typed password is remembered once it has worked and
 * dropped once it fails. The mutex guards the table of passwords and is not held while connecting
 * or while the user is being asked.
 */
#include "server/ServerLogin.h"

#include "server/ClientName.h"

#include <QHash>

#include <mutex>
#include <vector>

namespace {
constexpr int attempts = 3;

ServerLogin::AskPassword &programAsker()
{
    static ServerLogin::AskPassword ask;
    return ask;
}

// The passwords the user typed, by address, for the program's further connections to the
// same server (the change listener, a connection opened again): in memory only.
QHash<QByteArray, QByteArray> &typedPasswords()
{
    static QHash<QByteArray, QByteArray> passwords;
    return passwords;
}
std::mutex typedPasswordsMutex;

PgConnection open(const QByteArray &conninfo, const QByteArray &application, const QByteArray *password)
{
    // The last argument of PQconnectdbParams makes libpq expand `dbname` as a whole URI or
    // key=value string. Later keys override what it contains, so the program's name, UTF-8 and a
    // typed password win over the address. Both lists must end in a null pointer.
    std::vector<const char *> keys{"dbname", "application_name", "client_encoding"};
    std::vector<const char *> values{conninfo.constData(), application.constData(), "UTF8"};
    if (password) {
        keys.push_back("password");
        values.push_back(password->constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    return PgConnection(PQconnectdbParams(keys.data(), values.data(), 1));
}

QString serverName(PGconn *connection)
{
    const QString host = QString::fromUtf8(PQhost(connection));
    // A host that starts with a slash is the directory of a Unix socket, so the server is on this
    // computer.
    return host.startsWith(u'/') ? QStringLiteral("этого компьютера") : QStringLiteral("«%1»").arg(host);
}

// QByteArray shares its data between copies. Filling one that shares with the table of passwords
// detaches it first, so the remembered entry keeps its bytes.
void wipe(QByteArray &secret)
{
    secret.fill('\0');
    secret.clear();
}
} // namespace

PgConnection ServerLogin::connect(const QByteArray &conninfo, const AskPassword &askPassword, QString *error)
{
    const QByteArray application = ClientName::thisProgram().applicationName();
    QByteArray remembered;
    {
        std::lock_guard<std::mutex> guard(typedPasswordsMutex);
        remembered = typedPasswords().value(conninfo);
    }
    const bool hadRemembered = !remembered.isNull();
    PgConnection connection = open(conninfo, application, hadRemembered ? &remembered : nullptr);
    wipe(remembered);
    if (hadRemembered && PQstatus(connection.get()) != CONNECTION_OK) {
        std::lock_guard<std::mutex> guard(typedPasswordsMutex);
        typedPasswords().remove(conninfo);
    }
    for (int round = 0; PQstatus(connection.get()) != CONNECTION_OK && round < attempts; ++round) {
        // No password found, or the one given was wrong.
        const bool wantsPassword = PQconnectionNeedsPassword(connection.get())
                                   || ((round > 0 || hadRemembered) && PQconnectionUsedPassword(connection.get()));
        if (!wantsPassword || !askPassword)
            break;
        const QString question = QStringLiteral("Пароль пользователя «%1» сервера %2:")
                                     .arg(QString::fromUtf8(PQuser(connection.get())), serverName(connection.get()));
        std::optional<QString> answer = askPassword(question);
        // Cancelling returns at once with its own message, so it is not reported as a connection
        // failure.
        if (!answer) {
            if (error)
                *error = QStringLiteral("Подключение к серверу отменено.");
            return {};
        }
        QByteArray secret = answer->toUtf8();
        answer->fill(u'\0');
        connection = open(conninfo, application, &secret);
        if (PQstatus(connection.get()) == CONNECTION_OK) {
            std::lock_guard<std::mutex> guard(typedPasswordsMutex);
            typedPasswords().insert(conninfo, secret);
        }
        wipe(secret);
    }
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        if (error)
            *error = QStringLiteral("Нет подключения к серверу: %1")
                         .arg(QString::fromUtf8(PQerrorMessage(connection.get())).trimmed());
        return {};
    }
    return connection;
}

PgConnection ServerLogin::connect(const QByteArray &conninfo, QString *error)
{
    return connect(conninfo, programAsker(), error);
}

void ServerLogin::setPasswordAsker(AskPassword ask)
{
    programAsker() = std::move(ask);
}

void ServerLogin::forgetPasswords()
{
    std::lock_guard<std::mutex> guard(typedPasswordsMutex);
    // The bytes are overwritten before the table lets go of them. Connections already open are not
    // affected.
    for (QByteArray &password : typedPasswords())
        password.fill('\0');
    typedPasswords().clear();
}

const ServerLogin::AskPassword &ServerLogin::passwordAsker()
{
    return programAsker();
}
