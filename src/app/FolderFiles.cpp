/*
 * Lists the files of a folder by mask and turns template files into bare names.
 */
#include "app/FolderFiles.h"

#include "core/InstallFolder.h"

#include <QDir>
#include <QFileInfo>

QStringList ListFolderFiles(const QString &folder, const QString &mask)
{
    if (folder.isEmpty())
        return {};
    // Resolved without touching the process's current directory.
    const QDir dir(InstallFolder::resolve(folder));
    return dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
}

QStringList TemplateNames(const QString &templatesFolder)
{
    QStringList names;
    // completeBaseName() cuts just the last suffix, so "a.b.dtmpl" gives "a.b".
    for (const QString &file : ListFolderFiles(templatesFolder, QStringLiteral("*.dtmpl")))
        names << QFileInfo(file).completeBaseName();
    return names;
}
