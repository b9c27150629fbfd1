#include "journal/JournalLock.h"

#include "journal/JournalError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {

// The journal's path with its folder resolved (links, "..", relative parts), so that
// every way of naming the same file gives the same lock.
QString identity(const QString &journalPath)
{
    const QFileInfo info(journalPath);
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(info.absolutePath());
    QString path = folder + u'/' + info.fileName();
#ifdef Q_OS_WIN
    path = path.toLower();
#endif
    return path;
}

} // namespace

QString JournalLock::lockFilePath(const QString &journalPath)
{
    const QByteArray hash = QCryptographicHash::hash(identity(journalPath).toUtf8(),
                                                     QCryptographicHash::Sha1).toHex().left(20);
    return QDir(QDir::tempPath()).filePath(QStringLiteral("gradix-%1.lock").arg(QString::fromLatin1(hash)));
}

std::unique_ptr<JournalLock> JournalLock::acquire(const QString &journalPath)
{
    auto lock = std::make_unique<JournalLock>(lockFilePath(journalPath));
    lock->file_.setStaleLockTime(0); // held for as long as the journal is open
    if (lock->file_.tryLock(0))
        return lock;
    if (lock->file_.error() == QLockFile::LockFailedError)
        throw JournalError(QStringLiteral("Журнал «%1» уже открыт другой копией программы. "
                                          "Закройте его там и повторите.")
                               .arg(QDir::toNativeSeparators(journalPath)));
    throw JournalError(QStringLiteral("Не удалось отметить журнал «%1» как открытый: "
                                      "нет доступа к временной папке %2.")
                           .arg(QDir::toNativeSeparators(journalPath),
                                QDir::toNativeSeparators(QDir::tempPath())));
}
