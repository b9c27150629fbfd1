/*
 * Settles the names of export files and writes their bytes without leaving a half-written target.
 * writeAtomically asks targetProblem first and touches the disk only when that returns no refusal;
 * both report failure as text, with an empty string for success.
 */
#include "exchange/ExportFile.h"

#include "exchange/ExchangeTextFile.h"
#include "journal/OutputTarget.h"

#include <QFileInfo>
#include <QSaveFile>

namespace ExportFile {

QString withExtension(const QString &fileName, const QString &extension)
{
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    // A name such as ".csv" is all suffix to QFileInfo; it counts as having no extension, since
    // cutting it would leave nothing.
    if (suffix.isEmpty() || info.fileName() == u'.' + suffix)
        return fileName + extension;
    // Just the last suffix goes: "list.old.txt" has 12 characters, the first 8 are kept, and
    // ".csv" makes "list.old.csv".
    return fileName.left(fileName.size() - suffix.size() - 1) + extension;
}

QString withDefaultExtension(const QString &fileName, const QString &extension)
{
    const QFileInfo info(fileName);
    return info.suffix().isEmpty() || info.fileName() == u'.' + info.suffix() ? fileName + extension : fileName;
}

QString targetProblem(const QString &fileName)
{
    if (const QString refusal = OutputTarget::refusal(fileName); !refusal.isEmpty())
        return refusal;
    const QFileInfo info(fileName);
    // A file marked read-only is refused even where the user could still write it (an
    // administrator): the mark says it is to be kept.
    const auto writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // Also true for a file that does not exist yet, so it counts only together with info.exists()
    // below.
    const bool readOnly = !info.isWritable() || !(info.permissions() & writeBits);
    if (info.exists() && (!info.isFile() || readOnly))
        return QStringLiteral("Не удалось записать файл «%1»: %2")
            .arg(ExchangeTextFile::displayName(fileName),
                 info.isFile() ? QStringLiteral("файл защищён от записи (только для чтения).")
                               : QStringLiteral("это не файл."));
    return {};
}

QString writeAtomically(const QString &fileName, const QByteArray &bytes)
{
    if (const QString why = targetProblem(fileName); !why.isEmpty())
        return why;
    QSaveFile file(fileName);
    // The steps run in order and stop at the first failure, a short write included. Without a
    // successful commit QSaveFile discards its temporary file and the old target stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Не удалось записать файл «%1»: %2")
            .arg(ExchangeTextFile::displayName(fileName), file.errorString());
    return {};
}

} // namespace ExportFile
