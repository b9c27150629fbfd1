/*
 * Chooses between the portable and the packaged layout by looking for the marker file, and builds
 * paths from the choice. path(), isPackaged(), resolve() and helperProgram() get their folders
 * through current(), so an override takes effect at their next call. setPath() and setLocation()
 * share one override, and the later call wins.
 */
#include "core/InstallFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace InstallFolder {
namespace {

std::optional<Location> &overridden()
{
    static std::optional<Location> location;
    return location;
}

bool holdsMarker(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QString::fromLatin1(markerFile))).isFile();
}

QString clean(const QString &folder)
{
    // Folds the "..": "/usr/bin/../share/gradix" becomes "/usr/share/gradix".
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

Location locate(const QString &executableFolder)
{
    const QString beside = clean(executableFolder);
    if (!holdsMarker(beside)) {
        const QString shared = clean(beside + QStringLiteral("/../share/gradix"));
        if (holdsMarker(shared)) {
            const QString programs = clean(beside + QStringLiteral("/../lib/gradix"));
            return {shared, QFileInfo(programs).isDir() ? programs : beside, true};
        }
    }
    // Reached also when neither folder holds the marker, so the result does not prove that the
    // files exist.
    return {beside, beside, false};
}

Location current()
{
    if (overridden())
        return *overridden();
    // Qt cannot tell the folder before the application object exists; the static below would keep
    // that answer for the whole run.
    if (!QCoreApplication::instance())
        return locate(QCoreApplication::applicationDirPath());
    // The executable does not move while it runs.
    static const Location own = locate(QCoreApplication::applicationDirPath());
    return own;
}

QString path()
{
    return current().files;
}

bool isPackaged()
{
    return current().packaged;
}

void setPath(const QString &folder)
{
    if (folder.isEmpty()) {
        overridden().reset();
        return;
    }
    const QString files = clean(folder);
    overridden() = Location{files, files, false};
}

// Stores the folders as given, without the clean() of setPath(), so they must already be absolute.
void setLocation(const Location &location)
{
    if (location.files.isEmpty())
        overridden().reset();
    else
        overridden() = location;
}

QString resolve(const QString &fileName)
{
    // Relative names are resolved here instead of changing the process's current
    // directory, which would move relative paths given on the command line.
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    return QDir(path()).filePath(fileName);
}

QString helperProgram(const QString &name)
{
#ifdef Q_OS_WIN
    const QString file = name + QStringLiteral(".exe");
#else
    const QString file = name;
#endif
    return QDir(current().programs).filePath(file);
}

} // namespace InstallFolder
