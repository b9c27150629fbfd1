/*
 * Decides which folder holds the user data and builds the paths inside it. A stored per-user value
 * takes precedence; otherwise the choice falls on the per-user or the installation folder,
 * depending on whether the install is packaged. The path helpers only join strings and touch no
 * disk; prepare is what creates folders.
 */
#include "core/UserDataFolder.h"

#include "core/InstallFolder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace UserDataFolder {
namespace {

QString perUserFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Without a trailing separator.
QString ownFolderPath()
{
    return InstallFolder::isPackaged() ? perUserFolderPath() : InstallFolder::path();
}

} // namespace

QChar separator()
{
    return QDir::separator();
}

QString fromStoredValue(const QVariant &stored, const QString &ownFolder)
{
    // The type is checked because QVariant would also convert a number to text, and a stored 5
    // would become the folder "5".
    if (stored.typeId() == QMetaType::QString) {
        const QString path = stored.toString();
        if (!path.isEmpty())
            return path;
    }
    // Only the fallback gets native separators and a trailing one; a stored path passes through
    // untouched.
    return QDir::toNativeSeparators(ownFolder) + separator();
}

QString read()
{
    // On Windows this is HKEY_CURRENT_USER\Software\Tarvenik\GradixFGOSVPO.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                    QString::fromLatin1(organization), QString::fromLatin1(application));
    // The user's own value only: not the maker's key, nor the machine-wide store.
    store.setFallbacksEnabled(false);
    return fromStoredValue(store.value(QString::fromLatin1(valueName)), ownFolderPath());
}

QString perUserFolder()
{
    return QDir::toNativeSeparators(perUserFolderPath()) + separator();
}

QString ownFolder()
{
    return QDir::toNativeSeparators(ownFolderPath()) + separator();
}

QStringList prepare()
{
    if (!InstallFolder::isPackaged())
        return {};
    const auto cannotMake = [](const QString &folder) {
        return QStringList{QStringLiteral("Не удалось создать папку \"%1\"").arg(QDir::toNativeSeparators(folder))};
    };
    // mkpath also succeeds when the folder already exists, so prepare can be repeated.
    if (!QDir().mkpath(perUserFolderPath()))
        return cannotMake(perUserFolderPath());
    const QString data = read();
    // The comparison is textual and works because the fallback in fromStoredValue and
    // perUserFolder build the same string. A data folder stored elsewhere is not created.
    if (data == perUserFolder() && !QDir().mkpath(templatesFolder(data)))
        return cannotMake(templatesFolder(data));
    return {};
}

QString templatesFolder(const QString &base)
{
    // The base must already end with a separator: "C:\Data\" gives "C:\Data\Templates". The result
    // has none, so templateFilePath adds its own.
    return base + QStringLiteral("Templates");
}

QString layoutsFolder(const QString &base)
{
    return base + QStringLiteral("Blanks") + separator();
}

QString factoryLayoutsFolder(const QString &base)
{
    return layoutsFolder(base) + QStringLiteral("Defaults") + separator();
}

QString layoutPath(const QString &base, const QString &documentName)
{
    return layoutsFolder(base) + documentName + QStringLiteral(".fr3");
}

QString factoryLayoutPath(const QString &base, const QString &documentName)
{
    return factoryLayoutsFolder(base) + documentName + QStringLiteral(".fr3");
}

QString templateFilePath(const QString &templatesFolder, const QString &name)
{
    return templatesFolder + separator() + name + QStringLiteral(".dtmpl");
}

} // namespace UserDataFolder
