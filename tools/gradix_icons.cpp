// Writes the program's icon, as the program paints it, into an icon theme folder:
// FOLDER/<N>x<N>/apps/gradix.png for the usual sizes of the hicolor theme.
//
//   gradix_icons <folder>
//
// Runs at build time under the offscreen platform.

#include "app/Pictures.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gradix_icons FOLDER\n");
        return 2;
    }
    const QIcon icon = Pictures::applicationIcon();
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(side);
        const QString file = folder + QStringLiteral("/gradix.png");
        if (!QDir().mkpath(folder) || !icon.pixmap(side, side).save(file, "PNG")) {
            std::fprintf(stderr, "gradix_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
