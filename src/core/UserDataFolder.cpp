#include "core/UserDataFolder.h"

#include "core/InstallFolder.h"

#include <QDir>
#include <QSettings>

namespace UserDataFolder {

QChar separator()
{
    return QDir::separator();
}

QString fromStoredValue(const QVariant &stored, const QString &installFolder)
{
    if (stored.typeId() == QMetaType::QString) {
        const QString path = stored.toString();
        if (!path.isEmpty())
            return path;
    }
    return QDir::toNativeSeparators(installFolder) + separator();
}

QString read()
{
    // On Windows this is HKEY_CURRENT_USER\Software\Tarvenik\GradixFGOSVPO.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                    QString::fromLatin1(organization), QString::fromLatin1(application));
    // The user's own value only: not the maker's key, nor the machine-wide store.
    store.setFallbacksEnabled(false);
    return fromStoredValue(store.value(QString::fromLatin1(valueName)), InstallFolder::path());
}

QString templatesFolder(const QString &base)
{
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
