/*
 * Runs the helper program on one workbook, waits for it within a time limit, and turns its exit
 * code and standard output into cells or an ExchangeError. The call blocks until the program has
 * ended or been killed. Program and limit live in one static object, which setReaderProgram()
 * replaces and read() consults on each call.
 */
#include "exchange/XlsSheetReader.h"

#include "core/InstallFolder.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/XlsReply.h"

#include <QDir>
#include <QProcess>

namespace XlsSheetReader {
namespace {

struct ReaderProgram {
    QString program;
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

ReaderProgram &readerProgram()
{
    static ReaderProgram reader;
    return reader;
}

QString programPath()
{
    if (!readerProgram().program.isEmpty())
        return readerProgram().program;
    return InstallFolder::helperProgram(QStringLiteral("gradix-xls-reader"));
}

ExchangeError notReadable(const QString &fileName, const QString &why)
{
    return ExchangeError(QStringLiteral("Файл «%1» не удалось прочитать как книгу Excel 97-2003 (.xls): %2.")
                             .arg(ExchangeTextFile::displayName(fileName), why));
}

ExchangeError damaged(const QString &fileName, const QString &detail = {})
{
    // The detail goes inside the sentence, before the full stop that notReadable() adds.
    return notReadable(fileName, QStringLiteral("файл повреждён или это не книга Excel") + detail);
}

} // namespace

void setReaderProgram(const QString &program, std::chrono::milliseconds timeout)
{
    readerProgram() = {program, timeout};
}

SheetCells read(const QString &fileName)
{
    QProcess reader;
    reader.setProgram(programPath());
    reader.setArguments({fileName});
    // With the null device on both sides the helper cannot wait for input, and its standard error
    // does not pile up unread.
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted())
        throw ExchangeError(QStringLiteral("Книги Excel 97-2003 (.xls) читать нечем: не удалось запустить программу "
                                           "«%1» (%2). Переустановите Градикс или сохраните книгу в формате .xlsx.")
                                .arg(QDir::toNativeSeparators(reader.program()), reader.errorString()));
    if (!reader.waitForFinished(int(readerProgram().timeout.count()))) {
        reader.kill();
        // kill() does not wait, so this lets the process end before `reader` is destroyed.
        reader.waitForFinished();
        // Dividing by 1000.0 keeps fractions: a limit of 1500 ms is shown as 1.5.
        throw notReadable(fileName, QStringLiteral("чтение не закончилось за %1 с; файл повреждён или слишком велик")
                                        .arg(readerProgram().timeout.count() / 1000.0));
    }

    const QByteArray reply = reader.readAllStandardOutput();
    // The exit code means something only after a normal exit, so a crash is never taken for a
    // successful read.
    const bool ended = reader.exitStatus() == QProcess::NormalExit;
    if (ended && reader.exitCode() == XlsReply::ReadExit) {
        // A reply that does not decode falls through to the last throw, as an unknown exit code
        // does.
        if (std::optional<SheetCells> cells = XlsReply::cells(reply))
            return std::move(*cells);
    } else if (ended && reader.exitCode() == XlsReply::RefusedExit) {
        if (const std::optional<int> code = XlsReply::errorCode(reply))
            throw damaged(fileName, QStringLiteral(" (код ошибки %1)").arg(*code));
    }
    throw damaged(fileName);
}

} // namespace XlsSheetReader
