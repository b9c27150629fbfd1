#include "cli/CliCommand.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // A headless tool: fonts and PDF output need a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("gradix-cli");

    QTextStream in(stdin), out(stdout), err(stderr);
    CliIo io{in, out, err};
    return runCli(QGuiApplication::arguments().mid(1), io);
}
