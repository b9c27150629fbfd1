/*
 * Packs a user and computer name into a connection's application name and unpacks them again.
 * applicationName() and fromConnection() share the prefix and the base64 options, so both must
 * change together. Names that do not decode leave just the server role, which description() falls
 * back on.
 */
#include "server/ClientName.h"

#include "journal/JournalLock.h"


namespace {
const QByteArray prefix("gradix:");
constexpr qsizetype longestApplicationName = 63;

constexpr auto base64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray joined(const QString &user, const QString &computer)
{
    return prefix + (user + u'\n' + computer).toUtf8().toBase64(base64);
}
} // namespace

ClientName ClientName::thisProgram()
{
    return {JournalLock::userName(), JournalLock::computerName(), {}};
}

QByteArray ClientName::applicationName() const
{
    QString shortUser = user;
    QString shortComputer = computer;
    QByteArray name = joined(shortUser, shortComputer);
    while (name.size() > longestApplicationName) {
        // After the 7-byte prefix, 56 base64 characters remain, which carry 42 bytes: the newline
        // and 41 bytes of names. Lengths are compared in UTF-8 because a Cyrillic letter takes two
        // bytes; on a tie the user's name is cut.
        QString &longer = shortUser.toUtf8().size() >= shortComputer.toUtf8().size() ? shortUser : shortComputer;
        longer.chop(1);
        name = joined(shortUser, shortComputer);
    }
    return name;
}

ClientName ClientName::fromConnection(const QByteArray &applicationName, const QString &role)
{
    ClientName name;
    name.role = role;
    if (!applicationName.startsWith(prefix))
        return name;
    // The prefix alone proves little, since any client may set its application name, so malformed
    // base64 is also turned away.
    const auto decoded = QByteArray::fromBase64Encoding(applicationName.mid(prefix.size()), base64);
    if (!decoded)
        return name;
    const QString text = QString::fromUtf8(*decoded);
    const qsizetype end = text.indexOf(u'\n');
    if (end < 0)
        return name;
    name.user = text.left(end);
    name.computer = text.mid(end + 1);
    return name;
}

QString ClientName::description() const
{
    QString text;
    if (!user.isEmpty())
        text = QStringLiteral("пользователь «%1»").arg(user);
    else if (!role.isEmpty())
        text = QStringLiteral("пользователь сервера «%1»").arg(role);
    else
        text = QStringLiteral("другая программа");
    if (!computer.isEmpty())
        text += QStringLiteral(" на компьютере «%1»").arg(computer);
    return text;
}
