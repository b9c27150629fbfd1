#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// "Справка": the user's manual beside the executable, opened with the program the
// desktop associates with it.
namespace ManualLauncher {

using Opener = std::function<bool(const QUrl &)>;

QString manualPath();
// The keyword of the manual inside the help file: shown in the help window when the
// desktop cannot show the PDF.
inline const QString HelpKeyword = QStringLiteral("Руководство пользователя");

// Opens the manual with the desktop's PDF viewer (or `opener`); false when the file is
// missing or the desktop has no viewer for it. Says nothing: the caller falls back.
bool open(const Opener &opener = {});
// Said when neither the PDF viewer nor the help window can show the manual.
QString cannotOpenText();

} // namespace ManualLauncher
