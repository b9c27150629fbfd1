#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// "Справка": the user's manual beside the executable, opened with the program the
// desktop associates with it.
namespace ManualLauncher {

using Opener = std::function<bool(const QUrl &)>;

QString manualPath();
// Opens the manual; a missing manual is left alone without a message.
bool open(const Opener &opener = {});

} // namespace ManualLauncher
