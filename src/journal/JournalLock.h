#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Who holds a journal: read from its lock file.
struct JournalLockHolder {
    QString user;
    QString computer;
    QDateTime since;     // when the journal was opened there
    qint64 pid = 0;

    // "пользователем «ivanova» на компьютере «KANC-2» с 15.12.2026 14:40"
    QString description() const;
    // What a lock file's text says; fields it lacks stay empty (a lock being written
    // this moment, a damaged one). `token` receives the holder's own mark.
    static JournalLockHolder fromText(const QByteArray &text, QByteArray *token = nullptr);
    // The text begins as a lock file's does.
    static bool isLockText(const QByteArray &text);
};

// Keeps a second writer off a journal, in two ways. The system's own lock on the journal
// file itself (a byte range far past its data, which no reader of the file meets) goes
// with the file whatever its name: another name of it (a hard link) meets it too, and
// it ends with its program, so that only one program at a time may look at a stale lock
// file and take it over. The lock file beside the journal ("группа.db3.lock") is what
// every program, on any computer, reads: it is created atomically and names the user,
// the computer and the time; while held, its modification time is renewed every minute
// (by a thread of its own, so that long command-line jobs keep it too). A lock file is
// stale, and taken over, when its program on this computer is gone or when it has not
// been renewed for staleAfterMinutes (its computer crashed or lost the network).
class JournalLock {
public:
    static constexpr int renewSeconds = 60;
    static constexpr int staleAfterMinutes = 10;

    enum class Result { Taken, HeldByOther, CannotCreate };
    struct Attempt {
        Result result = Result::CannotCreate;
        std::unique_ptr<JournalLock> lock;  // when taken
        JournalLockHolder holder;           // when held by another
        QString problem;                    // when it cannot be made: why, in Russian
    };

    // Takes the lock of `journalPath`, taking over a stale one.
    static Attempt tryAcquire(const QString &journalPath);
    // Who holds `journalPath` now; none when nobody does (or only a stale lock is left).
    static std::optional<JournalLockHolder> holderOf(const QString &journalPath);

    // The lock file of a journal path: the same for every way of naming the journal.
    static QString lockFilePath(const QString &journalPath);

    // Lets go of the lock: removes the file unless another program has taken it over.
    ~JournalLock();
    JournalLock(const JournalLock &) = delete;
    JournalLock &operator=(const JournalLock &) = delete;

    // Renews the lock now (its thread does it every renewSeconds).
    void renew();
    // How often locks taken from now on are renewed; tests shorten it.
    static void setRenewInterval(std::chrono::milliseconds interval);
    // The journal file was replaced by a new one of the same name (a save): the system's
    // lock moves to it. False when another program took it meanwhile.
    bool followJournal();
    // This program's user and computer as a lock names them.
    static QString userName();
    static QString computerName();

private:
    explicit JournalLock(const QString &path);
    bool stillOurs() const;
    void startRenewing();

    QFile file_;
    QByteArray token_;
    QString journal_;
    // The system's lock on the journal file: its open file, -1 when none is held.
    qintptr journalHandle_ = -1;
    std::thread renewer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};
