#pragma once

#include <QString>

// Names of the help installation files and of the places inside the help file.
namespace HelpFiles {

// The compiled help file in the installation folder.
inline const QString HelpFileName = QStringLiteral("GradixExpress.qch");
// The user's manual, relative to the installation folder.
inline const QString ManualFileName = QStringLiteral("help/manual.pdf");
// Folder of the help file under which its topics lie ("root" of the help file).
inline const QString VirtualFolder = QStringLiteral("help");

} // namespace HelpFiles
