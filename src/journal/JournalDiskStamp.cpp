/*
 * Stamps a file with its size, UTC time and SHA-256 in hex, and later compares a file with a
 * stamp; the full read for the hash comes only after size and time agree.
 */
#include "journal/JournalDiskStamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

JournalDiskStamp JournalDiskStamp::of(const QString &path)
{
    JournalDiskStamp stamp;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stamp;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return stamp;
    // Filled after hashing succeeded; a failed read returns the default, invalid stamp.
    stamp.size = file.size();
    stamp.modified = QFileInfo(path).lastModified().toUTC();
    stamp.sha256 = hash.result().toHex();
    return stamp;
}

bool JournalDiskStamp::matches(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() != size || info.lastModified().toUTC() != modified)
        return false;
    return of(path).sha256 == sha256;
}
