#pragma once

#include <QString>

// The installation folder: the folder of the executable, where the settings files
// ("gradix.ini", "sql.ini", "csv.ini", "import.ini"), the empty journal "template.db3"
// and the help file lie. Tests and tools may point it elsewhere.
namespace InstallFolder {

// Absolute path without a trailing separator.
QString path();
// Overrides the folder (tests, tools); an empty path restores the executable's folder.
void setPath(const QString &folder);
// A relative file name taken to lie in the installation folder; absolute names unchanged.
QString resolve(const QString &fileName);

} // namespace InstallFolder
