#pragma once

#include "journal/JournalDiskStamp.h"

#include <QLockFile>
#include <QString>
#include <memory>

// The private copy of a journal in the temporary folder ("gradix-XXXXXX.tmp") that every
// change goes to, with two companions: a session lock ("….tmp.lock", held while this
// program uses the copy, so that another start knows it is in use) and a note
// ("….tmp.note") naming the journal the copy belongs to. When the program ends without
// closing the journal (a crash, a power cut), the note lets the next start offer the
// copy back; see JournalRecovery.
class WorkingCopy {
public:
    // What the note holds.
    struct Note {
        QString journal;          // the journal file; empty for a new journal
        JournalDiskStamp disk;    // the journal as last read or written
        QByteArray cleanHash;     // the copy's hash when it held nothing unsaved
    };

    // Copies `source` into a new working copy through SQLite (see SqliteFiles), in
    // rollback-journal mode; `sourceStamp` receives the stamp of what was read, `wal`
    // whether the source was in write-ahead-log mode. Raises JournalError with a message
    // naming the file or the folder at fault.
    static std::unique_ptr<WorkingCopy> copyOf(const QString &source, JournalDiskStamp &sourceStamp,
                                               bool *wal = nullptr);
    // A copy found in the temporary folder whose session lock `session` now holds.
    WorkingCopy(const QString &path, std::unique_ptr<QLockFile> session);
    // Lets go of the session lock; the files stay unless remove() was called.
    ~WorkingCopy();
    WorkingCopy(const WorkingCopy &) = delete;
    WorkingCopy &operator=(const WorkingCopy &) = delete;

    const QString &path() const { return path_; }
    // Writes the note (best effort: a copy without its note is only never offered back).
    void writeNote(const Note &note) const;
    // Reads the note; false when it is missing or unreadable.
    bool readNote(Note &note) const;
    // Hash of the copy's present content.
    QByteArray contentHash() const;
    // Deletes the copy, its rollback journal, the note and the session lock.
    void remove();

    static QString notePath(const QString &copy) { return copy + QStringLiteral(".note"); }
    static QString sessionLockPath(const QString &copy) { return copy + QStringLiteral(".lock"); }
    // The rollback journal SQLite keeps beside the copy while a change is written.
    static QString rollbackJournalPath(const QString &copy) { return copy + QStringLiteral("-journal"); }
    // File name pattern of working copies in the temporary folder.
    static QString namePattern() { return QStringLiteral("gradix-*.tmp"); }

private:
    QString path_;
    std::unique_ptr<QLockFile> session_;
};
