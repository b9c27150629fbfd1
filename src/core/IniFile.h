#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// INI profile files in Windows-1251, with the rules of the Windows profile functions:
// section names and keys compare without regard to case, blanks around a key or value
// are not part of it, the first occurrence of a section or key counts, lines starting
// with ";" are comments. Values are returned and written as they stand; the "#ddd"
// escape is the settings list's business.
namespace IniFile {

using KeyValues = QList<std::pair<QString, QString>>;

// Profile files are small; a larger one is no profile (a device, a log renamed).
inline constexpr qint64 maxFileBytes = 4 << 20;
// Why `filePath` is not read as a profile: not a regular file (a device, a pipe, which
// could be read without end), or larger than maxFileBytes; empty when it is read.
QString fileProblem(const QString &filePath);

// The lines of a profile's bytes, decoded from Windows-1251; CR LF, CR and LF end a line.
QStringList lines(const QByteArray &content);
// The name of a "[name]" line (blanks around it dropped), or a null string for any other
// line. Text after the "]" does not count.
QString sectionName(const QString &line);
// True when the bytes hold a section named `section`.
bool hasSection(const QByteArray &content, const QString &section);

// Every key of the section with its value, in file order (repeated keys included).
// A missing file or section gives none, and so does a file with a fileProblem().
KeyValues readSection(const QString &filePath, const QString &section);
// The same for the bytes of a file already read.
KeyValues parseSection(const QByteArray &content, const QString &section);

// Writes each key into the section: replaces the value of the first line with that key
// where it stands, or appends the line at the end of the section; creates the section and
// the file when needed. Other lines stay as they were. The file is replaced atomically.
// Returns false when it could not be written.
bool writeKeys(const QString &filePath, const QString &section, const KeyValues &keys);

// Writes the section with exactly `keys` ("key=value" lines, in that order) at the end of
// the file; every other section, and the lines before the first, stay as they were, and
// every earlier section of that name goes. Creates the file; replaces it atomically.
// False, with the system's error text in `error`, when it could not be written.
bool replaceSection(const QString &filePath, const QString &section, const KeyValues &keys,
                    QString *error = nullptr);

} // namespace IniFile
