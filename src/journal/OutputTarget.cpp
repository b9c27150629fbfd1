#include "journal/OutputTarget.h"

#include "journal/JournalLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray head(const QString &path, int size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

bool isDatabase(const QString &path)
{
    return QFileInfo(path).isFile() && head(path, 16) == QByteArray("SQLite format 3\0", 16);
}

// The database a companion file belongs to: "группа.db3" of "группа.db3.lock",
// "группа.db3-journal" and the like; empty when `path` names no companion of one.
QString ownerOf(const QString &path)
{
    static const char *const suffixes[] = {".lock", ".note", "-journal", "-wal", "-shm"};
    for (const char *suffix : suffixes) {
        const QString s = QString::fromLatin1(suffix);
        if (path.endsWith(s, Qt::CaseInsensitive) && path.size() > s.size()) {
            const QString stem = path.left(path.size() - s.size());
            if (isDatabase(stem))
                return stem;
        }
    }
    return {};
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString OutputTarget::refusal(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString again = QStringLiteral("Выберите другое имя файла.");
    if (isDatabase(absolute))
        return QStringLiteral("Файл «%1» не записан: это журнал группы (или другая база данных), его нельзя "
                              "заменить другим файлом. %2")
            .arg(native(path), again);
    QString owner = ownerOf(absolute);
    // A lock file whose journal is named otherwise (a link) still says what it is.
    if (owner.isEmpty() && JournalLockHolder::isLockText(head(absolute, 256)))
        owner = absolute.left(absolute.lastIndexOf(u'.'));
    if (!owner.isEmpty())
        return QStringLiteral("Файл «%1» не записан: это служебный файл журнала «%2». %3")
            .arg(native(path), native(owner), again);
    return {};
}
