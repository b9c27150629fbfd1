/*
 * Makes, describes and deletes the private copy of a journal in the temporary folder. copyOf
 * checks the source and the free space, creates the file, takes the session lock and only then
 * lets SQLite fill it, so that a failure at any of these steps ends in a JournalError with a
 * message for the user. The note, the lock and the rollback journal are found by adding a suffix
 * to path_, which ties them to the copy without further bookkeeping. writeNote and readNote are a
 * pair over the same JSON keys, and remove() takes everything away while the lock is still held.
 */
#include "journal/WorkingCopy.h"

#include "journal/JournalError.h"
#include "journal/SqliteFiles.h"
#include "journal/StorageCheck.h"

#include <sqlite3.h>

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

std::unique_ptr<WorkingCopy> WorkingCopy::copyOf(const QString &source, JournalDiskStamp &sourceStamp, bool *wal)
{
    const QFileInfo sourceInfo(source);
    // The file is opened once just to prove that it can be read; the temporary QFile closes it
    // again at the end of the condition. A path that exists but fails here, a folder included,
    // gets the access message, any other the not-found message.
    if (!sourceInfo.isFile() || !QFile(source).open(QIODevice::ReadOnly))
        throw JournalError(QStringLiteral("Не удалось открыть файл «%1»: %2")
                               .arg(native(source), sourceInfo.exists() ? QStringLiteral("нет доступа к файлу")
                                                                        : QStringLiteral("файл не найден")));
    const QString folder = QDir::tempPath();
    auto cannotWrite = [&](const QString &reason) {
        return JournalError(QStringLiteral("Не удалось создать рабочую копию журнала «%1»: %2.\n"
                                           "Освободите место на диске и повторите.")
                                .arg(native(source), reason));
    };
    // A log not yet folded in makes the copy larger than the file.
    const qint64 needed = sourceInfo.size() + QFileInfo(SqliteFiles::writeAheadLog(source)).size();
    // QFileInfo reports size 0 for a missing file, so a source without a log asks for its own size
    // alone. A 4 MB journal with a 1 MB log asks for 5 MB. The check runs before anything is
    // created, so nothing has to be cleaned up when it fails.
    if (const QString problem = StorageCheck::folderProblem(folder, needed); !problem.isEmpty())
        throw cannotWrite(problem);

    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("gradix-XXXXXX.tmp")));
    // The file has to outlive this local object, which is destroyed when copyOf returns. From here
    // on deleting it is up to the explicit QFile::remove below and to WorkingCopy::remove().
    file.setAutoRemove(false);
    if (!file.open())
        throw cannotWrite(StorageCheck::writeFailure(folder, needed));
    const QString path = file.fileName();
    file.close();
    // The session lock comes first: a copy is never seen without it by another start.
    auto session = std::make_unique<QLockFile>(sessionLockPath(path));
    session->setStaleLockTime(0); // held for as long as the journal is open
    // Waits for no one: a lock that can't be taken at once counts as a failure to write. No
    // WorkingCopy exists yet, so the temporary file is deleted by hand.
    if (!session->tryLock(0)) {
        QFile::remove(path);
        throw cannotWrite(StorageCheck::writeFailure(folder, needed));
    }
    // From here the copy owns the lock, and the error paths below call remove(), because the
    // destructor alone would leave the files in the temporary folder.
    auto copy = std::make_unique<WorkingCopy>(path, std::move(session));

    // SQLite itself reads the journal: it plays back what another program left half
    // written and takes in what another program's log holds; the file's bytes alone
    // would be half a journal, or an old one.
    try {
        // The stamp is taken by a callback run from within the copying, not after it, so that it
        // describes the content that was read.
        SqliteFiles::copyThroughSqlite(source, path, [&] { sourceStamp = JournalDiskStamp::of(source); }, wal);
    } catch (const SqliteFiles::CopyFailure &failure) {
        copy->remove();
        // The low byte of an extended SQLite code is its primary code: SQLITE_BUSY_SNAPSHOT, 517,
        // gives 517 & 0xff = 5, which is SQLITE_BUSY. The comparisons below therefore cover the
        // extended variants too.
        const int primary = failure.code & 0xff;
        // The order of these tests matters. A leftover rollback journal is tested first, whatever
        // the code, since its message tells the user how to recover; a busy file comes next, then
        // read errors at the source. Only the remaining source failures mean that the file is no
        // journal, and what is left is blamed on the temporary folder.
        if (SqliteFiles::hasHotJournal(source))
            throw JournalError(QStringLiteral("Журнал «%1» не открыт: %2, и её не удалось отменить (%3).\n"
                                              "Откройте журнал там, где есть право записи в его папку, "
                                              "или восстановите его из резервной копии.")
                                   .arg(native(source), SqliteFiles::leftoverProblem(source), failure.reason));
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            throw JournalError(QStringLiteral("Журнал «%1» сейчас записывает другая программа. Повторите позже.")
                                   .arg(native(source)));
        if (failure.atSource && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM
                                 || primary == SQLITE_AUTH))
            throw JournalError(QStringLiteral("Не удалось прочитать файл «%1»: %2.").arg(native(source), failure.reason));
        if (failure.atSource)
            throw JournalError(QStringLiteral("Файл «%1» не является журналом этой программы.\n\n"
                                              "Техническая причина: %2")
                                   .arg(native(source), failure.reason));
        throw cannotWrite(StorageCheck::writeFailure(folder, needed));
    }
    // Copying succeeded, but without a valid stamp the caller would not know which state of the
    // source the copy matches, so the copy is given up.
    if (!sourceStamp.isValid()) {
        copy->remove();
        throw JournalError(QStringLiteral("Не удалось прочитать файл «%1»: ошибка чтения с диска.").arg(native(source)));
    }
    return copy;
}

void WorkingCopy::writeNote(const Note &note) const
{
    // The time keeps its milliseconds and is parsed with the same format in readNote; the format
    // and the key names have to change in both places together.
    QJsonObject disk{{"size", note.disk.size},
                     {"modified", note.disk.modified.toString(Qt::ISODateWithMs)},
                     {"sha256", QString::fromLatin1(note.disk.sha256)}};
    QJsonObject root{{"journal", note.journal}, {"disk", disk}, {"clean", QString::fromLatin1(note.cleanHash)}};
    // QSaveFile writes to a temporary file and puts it in place on commit(), so an interrupted
    // write leaves the previous note whole instead of half a new one.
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
    // At most 65536 bytes are read. A longer file is cut off there and, as broken JSON, normally
    // ends in the false below. `note` is untouched whenever false is returned.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(1 << 16));
    if (!document.isObject())
        return false;
    const QJsonObject root = document.object();
    const QJsonObject disk = root.value("disk").toObject();
    note.journal = root.value("journal").toString();
    // Missing or mistyped keys don't make the read fail: the size becomes -1, the texts empty and
    // the time invalid. A caller that gets true still has to check the values it relies on.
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
    // An empty result means that the copy could not be read; a real hash has 64 hex digits, even
    // for an empty file.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

void WorkingCopy::remove()
{
    // The lock goes last, so that no other start can take hold of the copy while its files are
    // being deleted. A second call does no harm: the files are gone and session_ is null.
    QFile::remove(path_);
    QFile::remove(rollbackJournalPath(path_));
    QFile::remove(notePath(path_));
    if (session_)
        session_->unlock(); // removes the lock file
    session_.reset();
}
