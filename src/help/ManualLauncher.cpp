/*
 * Finds the manual in the install folder and hands it to the desktop, or to an opener passed in by
 * the caller. Failure is reported as false, and cannotOpenText then looks at the file again to
 * tell a missing manual from a missing viewer.
 */
#include "help/ManualLauncher.h"

#include "core/InstallFolder.h"
#include "help/HelpFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ManualLauncher {

QString manualPath()
{
    return InstallFolder::resolve(HelpFiles::ManualFileName);
}

namespace {

// On a free desktop the opener starts xdg-open and reports success whatever follows;
// asking which program opens a PDF tells beforehand whether anything will show.
bool desktopHasPdfViewer()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return false;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    // The wait also fails when the program could not start. After the kill a second wait lets the
    // process end before its QProcess is destroyed.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return !process.readAllStandardOutput().trimmed().isEmpty();
#else
    return true;
#endif
}

} // namespace

bool open(const Opener &opener)
{
    const QString path = manualPath();
    if (!QFileInfo(path).isFile())
        return false;
    const QUrl url = QUrl::fromLocalFile(path);
    // A given opener replaces both the viewer query and the desktop service, so its answer is
    // returned unchanged.
    if (opener)
        return opener(url);
    return desktopHasPdfViewer() && QDesktopServices::openUrl(url);
}

QString cannotOpenText()
{
    const QString path = QDir::toNativeSeparators(manualPath());
    if (!QFileInfo(manualPath()).isFile())
        return QStringLiteral("Руководство пользователя не найдено: нет файла «%1». Переустановите программу.").arg(path);
    return QStringLiteral("Не удалось открыть руководство пользователя: на компьютере нет программы для "
                          "просмотра PDF.\nФайл руководства: %1").arg(path);
}

} // namespace ManualLauncher
