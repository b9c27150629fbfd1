#pragma once

#include <QString>
#include <QStringList>

class TMainForm;

// Start-up after the windows exist: settings, geometry, the card editor behind the
// splash picture, the journal of the command line, the start choice. The caller then
// shows the main window and runs the message loop.
namespace StartUp {

struct Options {
    QStringList arguments;      // the program's arguments, the program itself first
    QString startDirectory;     // the current directory when the program started
    bool showSplashPicture = true;
};

void run(TMainForm &form, const Options &options);

} // namespace StartUp
