#include "journal/JournalLock.h"

#include "journal/JournalError.h"
#include "journal/StorageCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include <atomic>
#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const char firstLine[] = "Градикс: журнал открыт";

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool processRunning(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<int>::max())
        return false;
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

QByteArray lockText(const JournalLockHolder &holder, const QByteArray &token)
{
    QByteArray text = QByteArray(firstLine) + '\n';
    text += "user=" + holder.user.toUtf8() + '\n';
    text += "computer=" + holder.computer.toUtf8() + '\n';
    text += "time=" + holder.since.toUTC().toString(Qt::ISODate).toUtf8() + '\n';
    text += "pid=" + QByteArray::number(holder.pid) + '\n';
    text += "token=" + token + '\n';
    return text;
}

JournalLockHolder readHolder(const QString &path, QByteArray *token = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return JournalLockHolder::fromText(file.read(4096), token);
}

bool isStale(const QString &path, const JournalLockHolder &holder)
{
    const QDateTime renewed = QFileInfo(path).lastModified().toUTC();
    if (renewed.isValid()
        && renewed.secsTo(QDateTime::currentDateTimeUtc()) > JournalLock::staleAfterMinutes * 60)
        return true;
    return !holder.computer.isEmpty() && holder.computer == JournalLock::computerName()
           && holder.pid > 0 && !processRunning(holder.pid);
}

// The system's lock on the journal file: one byte far past any data, so that readers of
// the file (SQLite included, whose own locks lie at 1 GiB) never meet it. It belongs to
// the open file, not to the process: SQLite closing the same file elsewhere in this
// program does not let it go, and a second opening in this program meets it too.
constexpr qint64 systemLockOffset = qint64(0x7fffffff) << 32;

// -1 when the journal is held by another (or cannot be opened); the handle otherwise.
qintptr lockJournalFile(const QString &journal, bool *held)
{
    *held = false;
#ifdef Q_OS_WIN
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(journal.utf16()), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    OVERLAPPED at{};
    at.Offset = DWORD(systemLockOffset & 0xffffffff);
    at.OffsetHigh = DWORD(systemLockOffset >> 32);
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        *held = GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING;
        CloseHandle(file);
        return -1;
    }
    return qintptr(file);
#else
    // An exclusive lock needs the file open for writing; nothing is written. A file the
    // system keeps from writing has only its lock file (it cannot be saved over either).
    const int fd = ::open(QFile::encodeName(journal).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(systemLockOffset);
    range.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        *held = errno == EAGAIN || errno == EACCES;
        ::close(fd);
        return -1;
    }
    return fd;
#endif
}

void unlockJournalFile(qintptr handle)
{
    if (handle == -1)
        return;
#ifdef Q_OS_WIN
    CloseHandle(HANDLE(handle));
#else
    ::close(int(handle));
#endif
}

} // namespace

JournalLockHolder JournalLockHolder::fromText(const QByteArray &text, QByteArray *token)
{
    JournalLockHolder holder;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == "user")
            holder.user = value;
        else if (key == "computer")
            holder.computer = value;
        else if (key == "time")
            holder.since = QDateTime::fromString(value, Qt::ISODate);
        else if (key == "pid")
            holder.pid = value.toLongLong();
        else if (key == "token" && token)
            *token = value.toUtf8();
    }
    return holder;
}

bool JournalLockHolder::isLockText(const QByteArray &text)
{
    return text.startsWith(QByteArray(firstLine) + '\n');
}

QString JournalLockHolder::description() const
{
    QString text = user.isEmpty() ? QStringLiteral("другой программой")
                                  : QStringLiteral("пользователем «%1»").arg(user);
    if (!computer.isEmpty())
        text += QStringLiteral(" на компьютере «%1»").arg(computer);
    if (since.isValid())
        text += QStringLiteral(" с %1").arg(since.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    return text;
}

JournalLock::JournalLock(const QString &path) : file_(path)
{
}

JournalLock::~JournalLock()
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (renewer_.joinable())
        renewer_.join();
    if (file_.isOpen()) {
        const bool ours = stillOurs();
        file_.close();
        if (ours)
            QFile::remove(file_.fileName());
    }
    // The lock file goes first: whoever next gets the system's lock finds no lock file.
    unlockJournalFile(journalHandle_);
}

namespace {
std::atomic<qint64> renewMilliseconds{qint64(JournalLock::renewSeconds) * 1000};
}

void JournalLock::setRenewInterval(std::chrono::milliseconds interval)
{
    renewMilliseconds = interval.count();
}

void JournalLock::startRenewing()
{
    const std::chrono::milliseconds interval(renewMilliseconds.load());
    renewer_ = std::thread([this, interval] {
        std::unique_lock<std::mutex> guard(mutex_);
        while (!wake_.wait_for(guard, interval, [this] { return stopping_; })) {
            if (!stillOurs())
                return;
            // A file of its own: the object's is the main thread's.
            QFile touch(file_.fileName());
            if (touch.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
                touch.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
        }
    });
}

QString JournalLock::userName()
{
    for (const char *variable : {"USERNAME", "USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QDir::home().dirName();
}

QString JournalLock::computerName()
{
    return QSysInfo::machineHostName();
}

QString JournalLock::lockFilePath(const QString &journalPath)
{
    const QFileInfo info(journalPath);
    // An existing journal is named by its real place (links resolved), a new one by its
    // real folder.
    QString path = info.canonicalFilePath();
    if (path.isEmpty()) {
        QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (folder.isEmpty())
            folder = QDir::cleanPath(info.absolutePath());
        path = folder + u'/' + info.fileName();
    }
    return path + QStringLiteral(".lock");
}

bool JournalLock::stillOurs() const
{
    QByteArray token;
    readHolder(file_.fileName(), &token);
    return token == token_;
}

void JournalLock::renew()
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (!file_.isOpen() || !stillOurs())
        return;
    file_.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

bool JournalLock::followJournal()
{
    if (journal_.isEmpty())
        return true;
    // Others meet the lock file meanwhile; the new file is free unless one of them is
    // just looking at it.
    for (int attempt = 0; attempt < 50; ++attempt) {
        bool held = false;
        const qintptr handle = lockJournalFile(journal_, &held);
        if (handle != -1) {
            unlockJournalFile(journalHandle_);
            journalHandle_ = handle;
            return true;
        }
        if (!held)
            return true; // a file that cannot be opened for writing keeps only the lock file
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::optional<JournalLockHolder> JournalLock::holderOf(const QString &journalPath)
{
    const QString path = lockFilePath(journalPath);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const JournalLockHolder holder = readHolder(path);
    if (isStale(path, holder))
        return std::nullopt;
    return holder;
}

JournalLock::Attempt JournalLock::tryAcquire(const QString &journalPath)
{
    Attempt attempt;
    const QString path = lockFilePath(journalPath);
    const QString folder = QFileInfo(path).absolutePath();
    attempt.problem = StorageCheck::folderProblem(folder, 0);
    if (!attempt.problem.isEmpty())
        return attempt;
    if (QFileInfo(path).isSymLink() && !QFileInfo::exists(path)) {
        attempt.problem = QStringLiteral("на месте файла блокировки «%1» лежит ссылка на несуществующий файл "
                                         "«%2»; удалите эту ссылку")
                              .arg(native(path), native(QFileInfo(path).symLinkTarget()));
        return attempt;
    }

    std::unique_ptr<JournalLock> lock(new JournalLock(path));
    // The journal file itself first: another name of it, or a program looking at a stale
    // lock file this moment, holds it.
    const QString journal = QFileInfo(journalPath).absoluteFilePath();
    lock->journal_ = journal;
    if (QFileInfo(journal).isFile()) {
        bool held = false;
        lock->journalHandle_ = lockJournalFile(journal, &held);
        if (held) {
            attempt.holder = readHolder(path);
            attempt.result = Result::HeldByOther;
            return attempt;
        }
    }

    for (int round = 0; round < 2; ++round) {
        if (lock->file_.open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
            JournalLockHolder me{userName(), computerName(), QDateTime::currentDateTimeUtc(),
                                 QCoreApplication::applicationPid()};
            lock->token_ = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
            const QByteArray text = lockText(me, lock->token_);
            if (lock->file_.write(text) != text.size() || !lock->file_.flush()) {
                lock->file_.close();
                QFile::remove(path);
                attempt.problem = StorageCheck::writeFailure(folder, text.size());
                return attempt;
            }
            lock->startRenewing();
            attempt.result = Result::Taken;
            attempt.lock = std::move(lock);
            return attempt;
        }
        const QFileDevice::FileError error = lock->file_.error();
        if (!QFileInfo::exists(path)) {
            attempt.problem = error == QFileDevice::PermissionsError
                                  ? QStringLiteral("нет права создавать файлы в папке «%1»").arg(native(folder))
                                  : StorageCheck::writeFailure(folder, 1);
            return attempt;
        }
        QByteArray judged;
        attempt.holder = readHolder(path, &judged);
        if (round > 0 || !isStale(path, attempt.holder))
            break;
        // Its program is gone. Whoever holds the journal file's system lock alone gets
        // here, so removing the lock file and making it anew is one step for the others.
        // Without that lock (a journal not made yet, or one kept from writing), the stale
        // file is first moved aside, which only one program can do, and taken over only
        // when what was moved is still the lock judged stale.
        if (lock->journalHandle_ != -1) {
            QFile::remove(path);
            continue;
        }
        const QString aside = path + u'.' + QUuid::createUuid().toString(QUuid::Id128);
        if (!QFile::rename(path, aside))
            continue; // another program moved it first; the next round meets its lock
        QByteArray moved;
        readHolder(aside, &moved);
        if (moved != judged) {
            QFile::rename(aside, path); // a fresh lock after all: it goes back
            break;
        }
        QFile::remove(aside);
    }
    attempt.result = Result::HeldByOther;
    return attempt;
}

