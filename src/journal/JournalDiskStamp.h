#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A journal file as it stood on disk when this program last read or wrote it: size,
// modification time and content hash. A save compares the file with it, so that a file
// someone else has saved meanwhile is not overwritten.
struct JournalDiskStamp {
    qint64 size = -1;
    QDateTime modified;
    QByteArray sha256;

    bool isValid() const { return size >= 0 && !sha256.isEmpty(); }
    // Reads and hashes `path`; an invalid stamp when it cannot be read.
    static JournalDiskStamp of(const QString &path);
    // True when `path` still holds what the stamp says (size and time checked first,
    // then the content).
    bool matches(const QString &path) const;

    friend bool operator==(const JournalDiskStamp &a, const JournalDiskStamp &b)
    {
        return a.size == b.size && a.modified == b.modified && a.sha256 == b.sha256;
    }
};
