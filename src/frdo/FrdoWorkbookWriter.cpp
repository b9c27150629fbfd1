/*
 * Turns graduates into sheet rows, has them filled into the template's sheet, and saves the
 * resulting package under a temporary name that is then renamed to the target. The order matters:
 * the sheet is built before any file is touched, and the lock is held before the temporary file is
 * removed, written or renamed. Failures in these steps come back as a message naming the target.
 */
#include "frdo/FrdoWorkbookWriter.h"

#include "exchange/ExchangeTextFile.h"
#include "frdo/FrdoSheetFiller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace FrdoWorkbookWriter {

namespace {

QString failure(const QString &fileName, const QString &why)
{
    return QStringLiteral("Не удалось записать файл «%1»: %2").arg(ExchangeTextFile::displayName(fileName), why);
}

QList<FrdoSheetFiller::Row> rows(const FrdoTemplate &templ, const QList<FrdoGraduate> &graduates)
{
    QList<FrdoSheetFiller::Row> rows;
    rows.reserve(graduates.size());
    for (const FrdoGraduate &g : graduates) {
        FrdoSheetFiller::Row row;
        // Each column with a known id gets the value, so a header that occurs twice is filled
        // twice. Empty values leave no entry in the row.
        for (int c = 0; c < templ.columns.size(); ++c)
            if (const auto id = templ.columns.at(c).id)
                if (const QString v = g.value(*id); !v.isEmpty())
                    row.insert(c + 1, {v, *id == FrdoColumn::StudyLength});
        rows << row;
    }
    return rows;
}

} // namespace

QString temporaryPath(const QString &fileName)
{
    const QFileInfo target(fileName);
    // The same folder means the same volume, which the final rename needs.
    return target.absoluteDir().filePath(QStringLiteral(".%1.gradix-frdo").arg(target.fileName()));
}

QString write(const QString &fileName, const FrdoTemplate &templ, const QList<FrdoGraduate> &graduates)
{
    QString error;
    const QByteArray sheet =
        FrdoSheetFiller::fill(templ.package.part(templ.sheetPath), templ.headerRow, rows(templ, graduates), error);
    if (!error.isEmpty())
        return failure(fileName, error);
    // The change goes into a copy, so the caller's template stays as read and can serve another
    // export.
    XlsxPackage book = templ.package;
    book.setPart(templ.sheetPath, sheet);

    const QFileInfo target(fileName);
    const QString tempPath = temporaryPath(fileName);
    // The lock tells a workbook being written by a running export from one that an export
    // left when its program ended midway, which is removed.
    QLockFile lock(tempPath + QStringLiteral(".lock"));
    // Waits up to two seconds for the other writer to finish.
    if (!lock.tryLock(2000))
        return failure(fileName, QStringLiteral("в этот файл сейчас пишет другая программа"));
    QFile::remove(tempPath);
    // Runs on every way out below; after a successful rename the name is gone and nothing is
    // removed. Being declared after the lock, it runs before the lock is released.
    const auto removeTemp = qScopeGuard([&] { QFile::remove(tempPath); });
    if (const QString why = book.write(tempPath); !why.isEmpty())
        return failure(fileName, why);
#ifdef Q_OS_WIN
    // Windows renames onto no existing file.
    QFile::remove(target.absoluteFilePath());
#endif
    // rename() replaces the target in one step; QFile::rename would refuse an existing file.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return failure(fileName, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

} // namespace FrdoWorkbookWriter
