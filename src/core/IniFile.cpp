/*
 * Reads and changes INI-style files in Windows-1251, line by line, so that comments and foreign
 * sections survive a rewrite. Reading goes from raw bytes through lines() to findSection(), which
 * gives the range that parseSection() and writeKeys() work on. Both writers load all lines, change
 * them in memory and replace the file through writeLines(). Section names are compared without
 * regard to case, as are keys in writeKeys().
 */
#include "core/IniFile.h"

#include "core/Windows1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringList>

namespace IniFile {
namespace {

// A file that is missing, refused by fileProblem() or unreadable gives empty bytes, so callers
// cannot tell these cases from an empty file. The read itself is limited too, in case the file
// grows after its size was checked.
QByteArray readProfile(const QString &filePath)
{
    if (!QFileInfo::exists(filePath) || !IniFile::fileProblem(filePath).isEmpty())
        return {};
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(IniFile::maxFileBytes);
}

QStringList readLines(const QString &filePath)
{
    return lines(readProfile(filePath));
}

bool writeLines(const QString &filePath, const QStringList &lines, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failure at any
    // step leaves the old file as it was.
    QSaveFile file(filePath);
    // The closing line break matches lines(), which drops the empty piece after it; repeated
    // rewriting therefore adds no blank lines.
    const QByteArray bytes = Windows1251::encode(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n"));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool isKeyLine(const QString &line)
{
    return line.contains(u'=') && !line.trimmed().startsWith(u';');
}

// Call it only for a line that passed isKeyLine(): without "=" the whole line would come back as
// the key.
QString keyOf(const QString &line)
{
    return line.left(line.indexOf(u'=')).trimmed();
}

// Lines [first, end) of the first section named `section`; first is -1 when absent.
std::pair<int, int> findSection(const QStringList &lines, const QString &section)
{
    int first = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines.at(i));
        if (name.isNull())
            continue;
        // Tested before the name, so any heading ends the section, even a second one with the same
        // name. For "[A]", "x=1", "[B]" and section A the result is {1, 2}.
        if (first >= 0)
            return {first, i};
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            first = i + 1;
    }
    return {first, int(lines.size())};
}

} // namespace

QStringList lines(const QByteArray &content)
{
    QString text = Windows1251::decode(content);
    // Pairs go first; replacing single carriage returns first would turn each CRLF into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Null means that the line is no heading, and callers test for exactly that. Text after the
// bracket is ignored: " [ Main ] ; x" gives "Main".
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool hasSection(const QByteArray &content, const QString &section)
{
    return findSection(lines(content), section).first >= 0;
}

// An empty result means the file can be read. The type is checked before the size, which says
// nothing useful for a device or a pipe; a file of exactly maxFileBytes is still accepted.
QString fileProblem(const QString &filePath)
{
    const QFileInfo info(filePath);
    const QString native = QDir::toNativeSeparators(filePath);
    if (!info.isFile())
        return info.exists() ? QStringLiteral("«%1» — не обычный файл (устройство, канал или папка)").arg(native)
                             : QStringLiteral("файл «%1» не найден").arg(native);
    if (info.size() > maxFileBytes)
        return QStringLiteral("файл «%1» слишком велик: %2 байт (допускается не больше %3)")
            .arg(native)
            .arg(info.size())
            .arg(maxFileBytes);
    return {};
}

KeyValues readSection(const QString &filePath, const QString &section)
{
    return parseSection(readProfile(filePath), section);
}

// Repeated keys are all returned, in file order. The value starts after the first "=" and is
// trimmed: "a = b=c" gives "a" and "b=c". An absent section and one without keys both give an
// empty list; hasSection() tells them apart.
KeyValues parseSection(const QByteArray &content, const QString &section)
{
    const QStringList all = lines(content);
    const auto [first, end] = findSection(all, section);
    KeyValues result;
    if (first < 0)
        return result;
    for (int i = first; i < end; ++i) {
        const QString &line = all.at(i);
        if (isKeyLine(line))
            result.append({keyOf(line), line.mid(line.indexOf(u'=') + 1).trimmed()});
    }
    return result;
}

bool writeKeys(const QString &filePath, const QString &section, const KeyValues &keys)
{
    QStringList lines = readLines(filePath);
    auto [first, end] = findSection(lines, section);
    if (first < 0) {
        lines.append(u'[' + section + u']');
        first = end = int(lines.size());
    }

    QHash<QString, int> keyLine; // case-folded key -> line of its first occurrence
    int insertAt = first;        // after the last non-blank line of the section
    for (int i = first; i < end; ++i) {
        const QString &line = lines.at(i);
        if (!line.trimmed().isEmpty())
            insertAt = i + 1;
        if (isKeyLine(line)) {
            const QString folded = keyOf(line).toCaseFolded();
            // When a key is repeated in the file, its first line is the one rewritten; the later
            // ones stay as they are.
            if (!keyLine.contains(folded))
                keyLine.insert(folded, i);
        }
    }

    QStringList appended;
    QHash<QString, int> appendedIndex;
    for (const auto &[key, value] : keys) {
        const QString folded = key.trimmed().toCaseFolded();
        const QString line = key.trimmed() + u'=' + value;
        // A key already in the section is rewritten in place. A new one is collected in
        // `appended`, where a repeat replaces the earlier value. Nothing is inserted during this
        // loop, so the line numbers in keyLine stay valid.
        if (const auto it = keyLine.constFind(folded); it != keyLine.constEnd()) {
            lines[*it] = line;
        } else if (const auto jt = appendedIndex.constFind(folded); jt != appendedIndex.constEnd()) {
            appended[*jt] = line;
        } else {
            appendedIndex.insert(folded, int(appended.size()));
            appended.append(line);
        }
    }
    // New keys go before the blank lines that close the section. From "[A]", "x=1", "", "[B]",
    // writing x=2 and y=3 gives "[A]", "x=2", "y=3", "", "[B]".
    for (int k = 0; k < appended.size(); ++k)
        lines.insert(insertAt + k, appended.at(k));

    return writeLines(filePath, lines, nullptr);
}

// Drops every section of this name, with its comments and blank lines, and writes one new section
// at the end of the file. Lines before the first heading are kept. Unlike writeKeys(), it writes
// the keys as given, without trimming or merging repeats.
bool replaceSection(const QString &filePath, const QString &section, const KeyValues &keys, QString *error)
{
    QStringList kept;
    bool inSection = false;
    for (const QString &line : readLines(filePath)) {
        if (const QString name = sectionName(line); !name.isNull())
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
        if (!inSection)
            kept << line;
    }
    kept << u'[' + section + u']';
    for (const auto &[key, value] : keys)
        kept << key + u'=' + value;
    return writeLines(filePath, kept, error);
}

} // namespace IniFile
