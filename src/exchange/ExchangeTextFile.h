#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A Windows-1251 text file of the data exchange (CSV files, the outside system's files,
// the text form of a workbook), read whole and split into lines. Lines end with CR LF, a
// lone CR or a lone LF; a line break after the last line starts no further line.
//
// What cannot be a text of the exchange raises ExchangeError with a message that names
// the file and the line: a missing or unreadable file, an empty file, a binary file (a
// zero byte), a file in UTF-8, a line longer than maxLineLength, a byte that has no
// character in Windows-1251.
class ExchangeTextFile {
public:
    static constexpr qsizetype maxLineLength = 64 * 1024;
    static constexpr qint64 maxFileSize = 256 * 1024 * 1024;

    // Reads and checks the file.
    static QStringList readLines(const QString &fileName);
    // The same checks on bytes already read; `fileName` is only named in messages.
    static QStringList decodeLines(const QByteArray &bytes, const QString &fileName);

    // The file name as messages show it.
    static QString displayName(const QString &fileName);
};
