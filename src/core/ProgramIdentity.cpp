/*
 * Hands the names and version to QCoreApplication, which keeps them for the process, and holds the
 * message box caption itself, as Qt has no place for it here.
 */
#include "core/ProgramIdentity.h"

#include "core/UserDataFolder.h"

#include <QCoreApplication>

namespace ProgramIdentity {
namespace {
QString &appliedTitle()
{
    static QString text;
    return text;
}
} // namespace

void apply(const QString &version, const QString &title)
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(UserDataFolder::organization));
    QCoreApplication::setApplicationName(QString::fromLatin1(application));
    QCoreApplication::setApplicationVersion(version);
    appliedTitle() = title;
}

QString version()
{
    return QCoreApplication::applicationVersion();
}

QString title()
{
    // An empty caption and one never applied look the same here.
    return appliedTitle().isEmpty() ? QStringLiteral("Градикс") : appliedTitle();
}

} // namespace ProgramIdentity
