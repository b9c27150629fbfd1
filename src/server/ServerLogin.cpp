#include "server/ServerLogin.h"

#include "server/ClientName.h"

#include <vector>

namespace {
constexpr int attempts = 3;

PgConnection open(const QByteArray &conninfo, const QByteArray &application, const QByteArray *password)
{
    std::vector<const char *> keys{"dbname", "application_name"};
    std::vector<const char *> values{conninfo.constData(), application.constData()};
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
    return host.startsWith(u'/') ? QStringLiteral("этого компьютера") : QStringLiteral("«%1»").arg(host);
}

void wipe(QByteArray &secret)
{
    secret.fill('\0');
    secret.clear();
}
} // namespace

PgConnection ServerLogin::connect(const QByteArray &conninfo, const AskPassword &askPassword, QString *error)
{
    const QByteArray application = ClientName::thisProgram().applicationName();
    PgConnection connection = open(conninfo, application, nullptr);
    for (int round = 0; PQstatus(connection.get()) != CONNECTION_OK && round < attempts; ++round) {
        // No password found, or the one given was wrong.
        const bool wantsPassword = PQconnectionNeedsPassword(connection.get())
                                   || (round > 0 && PQconnectionUsedPassword(connection.get()));
        if (!wantsPassword || !askPassword)
            break;
        const QString question = QStringLiteral("Пароль пользователя «%1» сервера %2:")
                                     .arg(QString::fromUtf8(PQuser(connection.get())), serverName(connection.get()));
        std::optional<QString> answer = askPassword(question);
        if (!answer) {
            if (error)
                *error = QStringLiteral("Подключение к серверу отменено.");
            return {};
        }
        QByteArray secret = answer->toUtf8();
        answer->fill(u'\0');
        connection = open(conninfo, application, &secret);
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
