#pragma once

#include <QFile>
#include <QString>

// Writes a journal the way QSaveFile does (to a temporary file beside the target that
// replaces the target only once complete and flushed to disk), under a name of its own,
// ".<journal>.gradix-save", so that what a program that ended mid-save left is known for
// what it is and removed (see removeLeftover).
class JournalSaveFile {
public:
    explicit JournalSaveFile(const QString &target) : target_(target), file_(temporaryPath(target)) {}
    ~JournalSaveFile() { cancelWriting(); }
    JournalSaveFile(const JournalSaveFile &) = delete;
    JournalSaveFile &operator=(const JournalSaveFile &) = delete;

    bool open();
    qint64 write(const QByteArray &bytes) { return file_.write(bytes); }
    QFileDevice::FileError error() const { return file_.error(); }
    // Flushes, then puts the file in the target's place (the target's permissions kept).
    bool commit();
    void cancelWriting();

    static QString temporaryPath(const QString &target);
    // Removes what a save of `target` left; only for the holder of the journal's lock.
    static void removeLeftover(const QString &target);

private:
    QString target_;
    QFile file_;
    bool done_ = false;
};
