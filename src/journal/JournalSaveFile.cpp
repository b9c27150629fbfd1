/*
 * Carries one save from open() to commit(): bytes go to a temporary file in the target's own
 * folder, which is then renamed over the target. done_ marks the save as finished, so the
 * destructor deletes the file of a failed or abandoned save and does nothing after a successful
 * one. commit() refuses a file that was not opened.
 */
#include "journal/JournalSaveFile.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <unistd.h>
#endif

QString JournalSaveFile::temporaryPath(const QString &target)
{
    const QFileInfo info(target);
    return info.dir().filePath(u'.' + info.fileName() + QStringLiteral(".gradix-save"));
}

void JournalSaveFile::removeLeftover(const QString &target)
{
    QFile::remove(temporaryPath(target));
}

bool JournalSaveFile::open()
{
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void JournalSaveFile::cancelWriting()
{
    if (done_)
        return;
    done_ = true;
    if (file_.isOpen())
        file_.close();
    QFile::remove(file_.fileName());
}

bool JournalSaveFile::commit()
{
    // flush() only hands Qt's buffer to the system; the sync below forces it to disk and needs the
    // handle, so it comes before close().
    if (done_ || !file_.isOpen() || !file_.flush())
        return false;
#ifdef Q_OS_WIN
    const bool synced = FlushFileBuffers(HANDLE(_get_osfhandle(file_.handle())));
#else
    const bool synced = ::fsync(file_.handle()) == 0;
#endif
    file_.close();
    // close() returns nothing, so its failure shows only in error().
    if (!synced || file_.error() != QFileDevice::NoError) {
        cancelWriting();
        return false;
    }
    if (QFileInfo::exists(target_))
        QFile::setPermissions(file_.fileName(), QFileInfo(target_).permissions());
#ifdef Q_OS_WIN
    const bool replaced = MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(file_.fileName()).utf16()),
                                      reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target_).utf16()),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    const bool replaced = std::rename(QFile::encodeName(file_.fileName()).constData(),
                                      QFile::encodeName(target_).constData()) == 0;
#endif
    if (!replaced) {
        cancelWriting();
        return false;
    }
    done_ = true;
    return true;
}
