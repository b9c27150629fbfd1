#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

// INI profile files in Windows-1251, with the rules of the Windows profile functions:
// section names and keys compare without regard to case, blanks around a key or value
// are not part of it, the first occurrence of a section or key counts, lines starting
// with ";" are comments. Values are returned and written as they stand; the "#ddd"
// escape is the settings list's business.
namespace IniFile {

using KeyValues = QList<std::pair<QString, QString>>;

// Every key of the section with its value, in file order (repeated keys included).
// A missing file or section gives none.
KeyValues readSection(const QString &filePath, const QString &section);
// The same for the bytes of a file already read.
KeyValues parseSection(const QByteArray &content, const QString &section);

// Writes each key into the section: replaces the value of the first line with that key
// where it stands, or appends the line at the end of the section; creates the section and
// the file when needed. Other lines stay as they were. The file is replaced atomically.
// Returns false when it could not be written.
bool writeKeys(const QString &filePath, const QString &section, const KeyValues &keys);

} // namespace IniFile
