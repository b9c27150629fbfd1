#include "frdo/FrdoWorkbookWriter.h"

#include "core/InstallFolder.h"
#include "exchange/ExchangeTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace FrdoWorkbookWriter {

namespace {

QString failure(const QString &fileName, const QString &why)
{
    return QStringLiteral("Не удалось записать файл «%1»: %2").arg(ExchangeTextFile::displayName(fileName), why);
}

QString programPath()
{
    return InstallFolder::helperProgram(QStringLiteral("gradix-xlsx-writer"));
}

QByteArray description(const FrdoTemplate &templ, const QList<FrdoGraduate> &graduates)
{
    QJsonArray header;
    for (const QStringList &cells : templ.headerRows)
        header.append(QJsonArray::fromStringList(cells));
    QJsonArray rows;
    for (const FrdoGraduate &g : graduates) {
        QStringList cells;
        for (const FrdoTemplate::Column &c : templ.columns)
            cells << (c.id ? g.value(*c.id) : QString());
        rows.append(QJsonArray::fromStringList(cells));
    }
    QJsonObject book;
    book.insert(QStringLiteral("sheet"), templ.sheetName);
    book.insert(QStringLiteral("header"), header);
    book.insert(QStringLiteral("rows"), rows);
    return QJsonDocument(book).toJson(QJsonDocument::Compact);
}

QString runWriter(const QString &path, const QByteArray &input)
{
    QProcess writer;
    writer.setProgram(programPath());
    writer.setArguments({QDir::toNativeSeparators(path)});
    writer.start();
    if (!writer.waitForStarted())
        return QStringLiteral("не запускается программа %1.").arg(QDir::toNativeSeparators(programPath()));
    writer.write(input);
    writer.closeWriteChannel();
    if (!writer.waitForFinished(120000)) {
        writer.kill();
        writer.waitForFinished();
        return QStringLiteral("программа записи книги не ответила.");
    }
    if (writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0) {
        const QString why = QString::fromUtf8(writer.readAllStandardError()).trimmed();
        return why.isEmpty() ? QStringLiteral("программа записи книги завершилась с ошибкой.") : why + u'.';
    }
    return {};
}

} // namespace

QString write(const QString &fileName, const FrdoTemplate &templ, const QList<FrdoGraduate> &graduates)
{
    const QFileInfo target(fileName);
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open())
        return failure(fileName, temp.errorString());
    const QString tempPath = temp.fileName();
    temp.close();

    if (const QString error = runWriter(tempPath, description(templ, graduates)); !error.isEmpty())
        return failure(fileName, error);
    // The temporary file is private to its maker; the workbook is an ordinary file.
    QFile::setPermissions(tempPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
#ifdef Q_OS_WIN
    // Windows renames onto no existing file.
    QFile::remove(target.absoluteFilePath());
#endif
    // rename() replaces the target in one step; QFile::rename would refuse an existing file.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return failure(fileName, QString::fromLocal8Bit(std::strerror(errno)));
    temp.setAutoRemove(false);
    return {};
}

} // namespace FrdoWorkbookWriter
