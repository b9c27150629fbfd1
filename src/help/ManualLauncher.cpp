#include "help/ManualLauncher.h"

#include "core/InstallFolder.h"
#include "help/HelpFiles.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace ManualLauncher {

QString manualPath()
{
    return InstallFolder::resolve(HelpFiles::ManualFileName);
}

bool open(const Opener &opener)
{
    const QString path = manualPath();
    if (!QFileInfo(path).isFile())
        return false;
    const QUrl url = QUrl::fromLocalFile(path);
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

} // namespace ManualLauncher
