#pragma once

#include <QString>

#include <functional>

// Why a file cannot be written into a folder, in the user's words: the folder is
// read-only, missing, or its disk has no room. The system's own error texts are English
// (or "Unknown error") and say nothing of where; these say what happened and where.
namespace StorageCheck {

// The problem that keeps `bytesNeeded` bytes from being written into `folder`, as a
// clause ("папка «…» доступна только для чтения"); empty when none is seen.
QString folderProblem(const QString &folder, qint64 bytesNeeded);

// After a write into `folder` failed: folderProblem(), or a plain write error naming
// the folder when no cause is seen.
QString writeFailure(const QString &folder, qint64 bytesNeeded);

// "на диске с папкой «…» нет места" and the like for an SQLite result code of the
// file `path`; empty for codes that are not about the disk.
QString databaseProblem(int sqliteCode, const QString &path);

// Free bytes of the disk holding a folder; tests put in a disk that is full.
using FreeSpaceProbe = std::function<qint64(const QString &folder)>;
void setFreeSpaceProbe(FreeSpaceProbe probe); // an empty probe asks the system again

} // namespace StorageCheck
