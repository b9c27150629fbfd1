#include "journal/WorkingCopy.h"

#include "journal/JournalError.h"
#include "journal/StorageCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

WorkingCopy::WorkingCopy(const QString &path, std::unique_ptr<QLockFile> session)
    : path_(path), session_(std::move(session))
{
}

WorkingCopy::~WorkingCopy() = default;

std::unique_ptr<WorkingCopy> WorkingCopy::copyOf(const QString &source, JournalDiskStamp &sourceStamp)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw JournalError(QStringLiteral("Не удалось открыть файл «%1»: %2")
                               .arg(native(source), QFileInfo::exists(source)
                                                        ? QStringLiteral("нет доступа к файлу")
                                                        : QStringLiteral("файл не найден")));
    const QString folder = QDir::tempPath();
    auto cannotWrite = [&](const QString &reason) {
        return JournalError(QStringLiteral("Не удалось создать рабочую копию журнала «%1»: %2.\n"
                                           "Освободите место на диске и повторите.")
                                .arg(native(source), reason));
    };
    if (const QString problem = StorageCheck::folderProblem(folder, in.size()); !problem.isEmpty())
        throw cannotWrite(problem);

    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("gradix-XXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open())
        throw cannotWrite(StorageCheck::writeFailure(folder, in.size()));
    const QString path = file.fileName();
    // The session lock comes first: a copy is never seen without it by another start.
    auto session = std::make_unique<QLockFile>(sessionLockPath(path));
    session->setStaleLockTime(0); // held for as long as the journal is open
    if (!session->tryLock(0)) {
        file.close();
        QFile::remove(path);
        throw cannotWrite(StorageCheck::writeFailure(folder, in.size()));
    }
    auto copy = std::make_unique<WorkingCopy>(path, std::move(session));

    const QDateTime modified = QFileInfo(source).lastModified().toUTC();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (file.write(chunk) != chunk.size()) {
            file.close();
            copy->remove();
            throw cannotWrite(StorageCheck::writeFailure(folder, in.size()));
        }
        hash.addData(chunk);
        size += chunk.size();
    }
    if (in.error() != QFileDevice::NoError) {
        file.close();
        copy->remove();
        throw JournalError(QStringLiteral("Не удалось прочитать файл «%1»: ошибка чтения с диска.").arg(native(source)));
    }
    if (!file.flush()) {
        file.close();
        copy->remove();
        throw cannotWrite(StorageCheck::writeFailure(folder, in.size()));
    }
    file.close();
    sourceStamp = JournalDiskStamp{size, modified, hash.result().toHex()};
    return copy;
}

void WorkingCopy::writeNote(const Note &note) const
{
    QJsonObject disk{{"size", note.disk.size},
                     {"modified", note.disk.modified.toString(Qt::ISODateWithMs)},
                     {"sha256", QString::fromLatin1(note.disk.sha256)}};
    QJsonObject root{{"journal", note.journal}, {"disk", disk}, {"clean", QString::fromLatin1(note.cleanHash)}};
    QSaveFile file(notePath(path_));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(root).toJson());
        file.commit();
    }
}

bool WorkingCopy::readNote(Note &note) const
{
    QFile file(notePath(path_));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(1 << 16));
    if (!document.isObject())
        return false;
    const QJsonObject root = document.object();
    const QJsonObject disk = root.value("disk").toObject();
    note.journal = root.value("journal").toString();
    note.disk.size = disk.value("size").toInteger(-1);
    note.disk.modified = QDateTime::fromString(disk.value("modified").toString(), Qt::ISODateWithMs);
    note.disk.sha256 = disk.value("sha256").toString().toLatin1();
    note.cleanHash = root.value("clean").toString().toLatin1();
    return true;
}

QByteArray WorkingCopy::contentHash() const
{
    QFile file(path_);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

void WorkingCopy::remove()
{
    QFile::remove(path_);
    QFile::remove(rollbackJournalPath(path_));
    QFile::remove(notePath(path_));
    if (session_)
        session_->unlock(); // removes the lock file
    session_.reset();
}
