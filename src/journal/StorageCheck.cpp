#include "journal/StorageCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include <sqlite3.h>

namespace {

StorageCheck::FreeSpaceProbe &probe()
{
    static StorageCheck::FreeSpaceProbe p;
    return p;
}

qint64 freeBytes(const QString &folder)
{
    if (probe())
        return probe()(folder);
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString size(qint64 bytes)
{
    return QLocale(QLocale::Russian).formattedDataSize(qMax<qint64>(bytes, 0), 1, QLocale::DataSizeTraditionalFormat);
}

// A folder marked read-only is refused even to an administrator, whom the system would
// let write there: the mark is the owner's word that nothing goes into it.
bool isReadOnly(const QFileInfo &folder)
{
    if (!folder.isWritable())
        return true;
#ifndef Q_OS_WIN
    // On Windows the read-only mark of a folder means nothing for its files.
    if (!(folder.permissions() & QFileDevice::WriteOwner))
        return true;
#endif
    return false;
}

} // namespace

QString StorageCheck::folderProblem(const QString &folder, qint64 bytesNeeded)
{
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir())
        return QStringLiteral("папка «%1» не найдена").arg(native(folder));
    if (isReadOnly(info))
        return QStringLiteral("папка «%1» доступна только для чтения").arg(native(folder));
    const qint64 available = freeBytes(folder);
    if (available >= 0 && available < bytesNeeded)
        return QStringLiteral("на диске с папкой «%1» нет места: нужно %2, свободно %3")
            .arg(native(folder), size(bytesNeeded), size(available));
    return {};
}

QString StorageCheck::writeFailure(const QString &folder, qint64 bytesNeeded)
{
    const QString problem = folderProblem(folder, bytesNeeded);
    if (!problem.isEmpty())
        return problem;
    // The write failed although the folder looked fit: the disk filled meanwhile, or it
    // is a network or removable disk that went away.
    return QStringLiteral("ошибка записи в папку «%1» (диск переполнен, отключён или неисправен)").arg(native(folder));
}

QString StorageCheck::databaseProblem(int sqliteCode, const QString &path)
{
    const QString folder = native(QFileInfo(path).absolutePath());
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("на диске с временной папкой «%1» нет места").arg(folder);
    case SQLITE_READONLY:
        return QStringLiteral("журнал открыт только для чтения");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return QStringLiteral("ошибка записи во временную папку «%1» (диск переполнен, отключён или неисправен)")
            .arg(folder);
    default:
        return {};
    }
}

void StorageCheck::setFreeSpaceProbe(FreeSpaceProbe p)
{
    probe() = std::move(p);
}
