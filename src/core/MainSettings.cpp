/*
 * Ties a settings list to its section of the user's file for loading and saving.
 */
#include "core/MainSettings.h"

#include "core/UserDataFolder.h"

namespace MainSettings {

QString filePath()
{
    return UserDataFolder::ownFolder() + QString::fromLatin1(fileName);
}

void load(TSettings &settings)
{
    settings.LoadSection(filePath(), QString::fromLatin1(section));
    // Must follow LoadSection(), which clears the list and would drop a path set earlier.
    settings.SetValue(QString::fromLatin1(templatePathKey),
                      UserDataFolder::templatesFolder(UserDataFolder::read()));
}

bool save(const TSettings &settings)
{
    return settings.SaveSection(filePath(), QString::fromLatin1(section));
}

bool flag(const TSettings &settings, const QString &key)
{
    // A missing key gives a null string and so counts as off.
    return settings.GetValue(key) == QLatin1String("1");
}

} // namespace MainSettings
