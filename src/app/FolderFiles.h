#pragma once

#include <QString>
#include <QStringList>

// Names (without folder) of the files in `folder` that match `mask`, in the order the
// file system lists them. A relative folder lies in the installation folder.
QStringList ListFolderFiles(const QString &folder, const QString &mask);

// The speciality template names of the templates folder: "*.dtmpl" files without extension.
QStringList TemplateNames(const QString &templatesFolder);
