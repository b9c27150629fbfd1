#include "cli/CliCommand.h"
#include "core/ProgramIdentity.h"
#include "core/RussianLanguage.h"
#include "core/Windows1251.h"

#include "GradixVersion.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // A headless tool: fonts and PDF output need a GUI application, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The same names as the program: its per-user folder is this tool's too.
    ProgramIdentity::apply(QStringLiteral(GRADIX_VERSION));
    // Numbers and dates in the documents as the program prints them.
    RussianLanguage::install(app);

    QTextStream in(stdin), out(stdout), err(stderr);
    if (!Windows1251::isAvailable()) {
        err << Windows1251::missingText() << Qt::endl;
        return 1;
    }
    CliIo io{in, out, err};
    return runCli(QGuiApplication::arguments().mid(1), io);
}
