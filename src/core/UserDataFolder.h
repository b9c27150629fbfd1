#pragma once

#include <QString>
#include <QVariant>

// The user data folder holds the speciality templates and the layouts. Its path is the
// string value `UserDataPath` of the per-user key "Software\Tarvenik\GradixFGOSVPO"
// (the registry on Windows, the platform's native per-user settings store elsewhere).
// The program only reads it. The path is a prefix, used exactly as stored: it ends with
// a separator and none is added after it.
//
// Without that value the user's own folder is used: the installation folder in a
// portable install (the folder of the executable), the platform's per-user data folder
// in a packaged one (the installation files are read-only and shared by every user).
// The main settings file "gradix.ini" always lives in the user's own folder.
namespace UserDataFolder {

inline constexpr char organization[] = "Tarvenik";
inline constexpr char application[] = "GradixFGOSVPO";
inline constexpr char valueName[] = "UserDataPath";

// The separator of the derived folders: "\" on Windows, "/" elsewhere.
QChar separator();

// The folder from a stored value: a non-empty string is used as it is; anything else
// (missing, empty, not a string) gives `ownFolder` with a trailing separator.
QString fromStoredValue(const QVariant &stored, const QString &ownFolder);

// Reads the per-user store now.
QString read();

// The platform's per-user data folder of the program (QStandardPaths::AppDataLocation),
// with a trailing separator.
QString perUserFolder();
// The user's own folder, with a trailing separator: the installation folder in a
// portable install, perUserFolder() in a packaged one.
QString ownFolder();
// Puts the user's own folder in place in a packaged install: the folder itself and,
// while the user data lives there, its empty templates folder. Returns the messages of
// what could not be created (the layouts are put there by FactoryLayouts::install).
QStringList prepare();

// Derived folders of a user data folder `base`.
QString templatesFolder(const QString &base);       // base + "Templates", no separator after
QString layoutsFolder(const QString &base);         // base + "Blanks" + separator
QString factoryLayoutsFolder(const QString &base);  // base + "Blanks", "Defaults", separator
// The layout in use of a document and its factory copy: "<documentName>.fr3" in those folders.
QString layoutPath(const QString &base, const QString &documentName);
QString factoryLayoutPath(const QString &base, const QString &documentName);
// A speciality template: templates folder, separator, name, ".dtmpl".
QString templateFilePath(const QString &templatesFolder, const QString &name);

} // namespace UserDataFolder
