#include "journal/JournalLock.h"

#include "journal/JournalError.h"
#include "journal/StorageCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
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
    renewTimer_.setInterval(renewSeconds * 1000);
    QObject::connect(&renewTimer_, &QTimer::timeout, [this] { renew(); });
}

JournalLock::~JournalLock()
{
    renewTimer_.stop();
    if (!file_.isOpen())
        return;
    const bool ours = stillOurs();
    file_.close();
    if (ours)
        QFile::remove(file_.fileName());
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
    if (!file_.isOpen() || !stillOurs()) {
        renewTimer_.stop();
        return;
    }
    file_.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

JournalLock::Attempt JournalLock::tryAcquire(const QString &journalPath)
{
    Attempt attempt;
    const QString path = lockFilePath(journalPath);
    const QString folder = QFileInfo(path).absolutePath();
    attempt.problem = StorageCheck::folderProblem(folder, 0);
    if (!attempt.problem.isEmpty())
        return attempt;

    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<JournalLock> lock(new JournalLock(path));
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
            lock->renewTimer_.start();
            attempt.result = Result::Taken;
            attempt.lock = std::move(lock);
            return attempt;
        }
        if (!QFileInfo::exists(path)) {
            attempt.problem = StorageCheck::writeFailure(folder, 1);
            return attempt;
        }
        attempt.holder = readHolder(path);
        if (round > 0 || !isStale(path, attempt.holder))
            break;
        // Its program is gone: the lock is taken over.
        QFile::remove(path);
    }
    attempt.result = Result::HeldByOther;
    return attempt;
}

std::unique_ptr<JournalLock> JournalLock::acquire(const QString &journalPath)
{
    Attempt attempt = tryAcquire(journalPath);
    switch (attempt.result) {
    case Result::Taken:
        return std::move(attempt.lock);
    case Result::HeldByOther:
        throw JournalError(QStringLiteral("Журнал «%1» открыт %2.\nЗакройте его там и повторите.")
                               .arg(native(journalPath), attempt.holder.description()));
    case Result::CannotCreate:
        break;
    }
    throw JournalError(QStringLiteral("Журнал «%1» нельзя занять для записи: %2.")
                           .arg(native(journalPath), attempt.problem));
}
