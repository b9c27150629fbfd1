#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTimer>
#include <memory>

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
};

// Keeps a second writer off a journal. The lock is a file beside the journal itself
// ("группа.db3.lock"), so every program that reaches the journal sees it, whatever path
// it came by (another user, another computer, a mapped drive and its network name, a
// link). It is created atomically and names the user, the computer and the time; while
// held, its modification time is renewed every minute. A lock is stale, and taken over,
// when its program on this computer is gone or when it has not been renewed for
// staleAfterMinutes (its computer crashed or lost the network).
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
    // tryAcquire that raises JournalError with a message for the user unless taken.
    static std::unique_ptr<JournalLock> acquire(const QString &journalPath);

    // The lock file of a journal path: the same for every way of naming the journal.
    static QString lockFilePath(const QString &journalPath);

    // Lets go of the lock: removes the file unless another program has taken it over.
    ~JournalLock();
    JournalLock(const JournalLock &) = delete;
    JournalLock &operator=(const JournalLock &) = delete;

    // Renews the lock now (the timer does it on its own while events run).
    void renew();
    // This program's user and computer as a lock names them.
    static QString userName();
    static QString computerName();

private:
    explicit JournalLock(const QString &path);
    bool stillOurs() const;

    QFile file_;
    QByteArray token_;
    QTimer renewTimer_;
};
