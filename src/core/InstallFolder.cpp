#include "core/InstallFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace InstallFolder {
namespace {
QString &overridden()
{
    static QString folder;
    return folder;
}
} // namespace

QString path()
{
    if (!overridden().isEmpty())
        return overridden();
    return QCoreApplication::applicationDirPath();
}

void setPath(const QString &folder)
{
    overridden() = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

QString resolve(const QString &fileName)
{
    // Relative names are resolved here instead of changing the process's current
    // directory, which would move relative paths given on the command line.
    if (QDir::isAbsolutePath(fileName))
        return fileName;
    return QDir(path()).filePath(fileName);
}

} // namespace InstallFolder
