#pragma once

#include <QString>

// Where the program finds its installation files: the settings files ("sql.ini",
// "csv.ini", "import.ini"), the empty journal "template.db3", the help file and the
// manual, and the helper programs it starts (gradix-xls-reader).
//
// Two layouts are known. A portable folder (the build folder, a copied Windows folder):
// everything lies beside the executable. A packaged install (a Debian package under any
// prefix): the executables in "bin", the files in "../share/gradix" and the helper
// programs in "../lib/gradix" relative to them. This is the one place that knows.
namespace InstallFolder {

// The file whose presence tells where the installation files are.
inline constexpr char markerFile[] = "sql.ini";

struct Location {
    QString files;     // the installation files, absolute, no trailing separator
    QString programs;  // the helper programs, absolute, no trailing separator
    // The files lie apart from the executable, in a read-only system place: the user's
    // data goes to the per-user folder instead of beside the executable.
    bool packaged = false;
};

// The layout seen from an executable in `executableFolder`: beside it when the marker
// file is there, else "../share/gradix" when the marker is there (helper programs in
// "../lib/gradix", or beside the executable when that folder is missing), else beside it.
Location locate(const QString &executableFolder);
// The layout of this process (decided once from the executable's folder) or the one set.
Location current();

// Absolute path of the installation files, without a trailing separator.
QString path();
bool isPackaged();
// Overrides the installation files' folder (tests, tools) as a portable folder holding
// the helper programs too; an empty path restores the executable's layout.
void setPath(const QString &folder);
// Overrides the whole layout (tests of the packaged install); an empty `files` restores.
void setLocation(const Location &location);
// A relative file name taken to lie in the installation files' folder; absolute names unchanged.
QString resolve(const QString &fileName);
// The path of a helper program, `name` without any extension (".exe" is added on Windows).
QString helperProgram(const QString &name);

} // namespace InstallFolder
