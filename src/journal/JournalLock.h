#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// Marks a journal file as open in this running copy of the program, so that another
// running copy refuses it instead of working on it beside us (each would save over the
// other's changes). The lock is a QLockFile in the temporary folder, named after the
// journal's full path: it works for journals in read-only folders and on removable
// media, leaves nothing beside the user's files, and a lock left by a copy that crashed
// is recognised by its process id and taken over.
class JournalLock {
public:
    // Takes the lock of `journalPath`; raises JournalError with a message for the user
    // when another running copy holds it or the lock cannot be made.
    static std::unique_ptr<JournalLock> acquire(const QString &journalPath);

    // The lock file of a journal path (the same for every spelling of the path).
    static QString lockFilePath(const QString &journalPath);

    explicit JournalLock(const QString &lockPath) : file_(lockPath) {}

private:
    QLockFile file_;
};
