/*
 * Reads a whole Windows-1251 file into lines and rejects content that cannot be such text,
 * throwing at the first fault found. readLines checks the file itself and hands its bytes to
 * decodeLines, which first tests them as a whole for UTF-8, then finds, checks and decodes one
 * line at a time. Because faults are met in file order, the lines gathered so far give the line
 * number for a message.
 */
#include "exchange/ExchangeTextFile.h"

#include "exchange/ExchangeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

QString fileMessage(const QString &fileName, const QString &text)
{
    return QStringLiteral("Файл «%1»: %2").arg(ExchangeTextFile::displayName(fileName), text);
}

QString lineMessage(const QString &fileName, int line, const QString &text)
{
    return QStringLiteral("Файл «%1», строка %2: %3")
        .arg(ExchangeTextFile::displayName(fileName)).arg(line).arg(text);
}

// True when the bytes are valid UTF-8 that holds characters beyond ASCII: Russian text in
// Windows-1251 practically never forms such sequences.
bool looksLikeUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    bool multiByte = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto c = uchar(bytes[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character. UTF-8 "П" is D0 9F: D0 asks for one more and 9F fits. Windows-1251
        // "Пр" is CF F0: CF also asks for one, but F0 is no continuation byte, so the text is not
        // UTF-8.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // Lead bytes C0 and C1 could only encode ASCII in two bytes, which UTF-8 forbids.
        if (extra < 0 || (extra == 1 && c < 0xC2))
            return false;
        if (i + extra >= bytes.size() && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((uchar(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        multiByte = multiByte || extra > 0;
        i += 1 + extra;
    }
    // Pure ASCII reads the same in both encodings, so it is not reported as UTF-8 and the file is
    // accepted.
    return multiByte;
}

} // namespace

QString ExchangeTextFile::displayName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

QStringList ExchangeTextFile::readLines(const QString &fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile())
        throw ExchangeError(fileMessage(fileName, QStringLiteral("файл не найден.")));
    // Checked before readAll, which would otherwise load a file of any size into memory.
    if (file.size() > maxFileSize)
        throw ExchangeError(fileMessage(fileName, QStringLiteral("файл слишком велик для импорта.")));
    if (!file.open(QIODevice::ReadOnly))
        throw ExchangeError(fileMessage(fileName, QStringLiteral("не удалось открыть файл: %1.").arg(file.errorString())));
    return decodeLines(file.readAll(), fileName);
}

QStringList ExchangeTextFile::decodeLines(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.isEmpty())
        throw ExchangeError(fileMessage(fileName, QStringLiteral("файл пуст.")));
    if (looksLikeUtf8(bytes))
        throw ExchangeError(fileMessage(fileName,
            QStringLiteral("файл записан в кодировке UTF-8, а ожидается Windows-1251. "
                           "Сохраните его в кодировке Windows-1251.")));

    QStringList lines;
    QStringDecoder decoder("windows-1251");
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n') {
            if (bytes[end] == '\0')
                throw ExchangeError(lineMessage(fileName, int(lines.size()) + 1,
                    QStringLiteral("файл не текстовый (в нём есть нулевые байты).")));
            ++end;
        }
        const int lineNumber = int(lines.size()) + 1;
        // The length is measured in bytes without the line break, and before decoding, so an
        // overlong line is not converted first.
        if (end - start > maxLineLength)
            throw ExchangeError(lineMessage(fileName, lineNumber,
                QStringLiteral("строка длиннее %1 байт; это не файл обмена.").arg(maxLineLength)));
        const QByteArrayView raw(bytes.constData() + start, end - start);
        QString text = decoder(raw);
        // The codec passes the one byte Windows-1251 lacks (0x98) through as a C1 control
        // character; other decoders replace it. Either way it is no text of the file.
        qsizetype bad = -1;
        for (qsizetype k = 0; k < text.size() && bad < 0; ++k) {
            const char16_t c = text.at(k).unicode();
            if ((c >= 0x80 && c <= 0x9F) || c == QChar::ReplacementCharacter)
                bad = k;
        }
        if (decoder.hasError() || bad >= 0) {
            // Windows-1251 has one byte per character, so the index of the bad character is also
            // the index of its byte in the line.
            const uchar byte = bad >= 0 && bad < raw.size() ? uchar(raw[bad]) : 0;
            throw ExchangeError(lineMessage(fileName, lineNumber,
                QStringLiteral("байт 0x%1 (позиция %2) не является символом кодировки Windows-1251.")
                    .arg(byte, 2, 16, QLatin1Char('0')).arg(bad + 1)));
        }
        lines.append(text);
        // Treats CR LF as one break; otherwise the LF would add an empty line. For "a\r\nb" end
        // moves from 1 to 2 and the next line starts at 3. Two breaks in a row still yield an
        // empty line, which keeps line numbers true to the file.
        if (end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}
