#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// Settings list: ordered lines "name=value". The name is the text before the first "=";
// a line without "=" has no name, is passed over by the by-name operations and is not
// saved. Names compare without regard to letter case (Cyrillic included). Two lines
// with the same name exist only when appended with AddLine; lookups find the first.
//
// It carries the main settings ("gradix.ini"), the column maps, the journal properties,
// graduate cards and speciality templates.
class TSettings {
public:
    // Value of the first line named `name`; empty when there is none.
    QString GetValue(const QString &name) const;
    // Non-empty value: replaces the first line's value or appends name=value.
    // Empty value: removes the first line with that name.
    void SetValue(const QString &name, const QString &value);
    // Appends `text` as a new last line, whatever its name.
    void AddLine(const QString &text);
    void Clear() { lines_.clear(); }

    int count() const { return int(lines_.size()); }
    bool isEmpty() const { return lines_.isEmpty(); }
    QString name(int i) const;   // empty for a line without "="
    QString value(int i) const;  // empty for a line without "="
    const QString &line(int i) const { return lines_.at(i); }
    const QStringList &lines() const { return lines_; }
    // Index of the first line named `name`, or -1.
    int indexOfName(const QString &name) const;
    bool contains(const QString &name) const { return indexOfName(name) >= 0; }

    // Fills the list from one section of a Windows-1251 INI file: emptied first, then
    // every key with a non-empty name set to its decoded value (empty values dropped,
    // the first of repeated keys counts). A missing file or section gives an empty list.
    // A relative file name lies in the installation folder.
    void LoadSection(const QString &fileName, const QString &section);
    // The same from the bytes of a file already read.
    void ReadSection(const QByteArray &content, const QString &section);
    // Writes every named line, value encoded, into the section; keys of the section that
    // the list does not hold stay. Returns false when the file could not be written.
    bool SaveSection(const QString &fileName, const QString &section) const;

    // The value escape of INI files: characters below 32 and "#" become "#ddd".
    static QString EncodeValue(const QString &value);
    static QString DecodeValue(const QString &text);

    bool operator==(const TSettings &other) const { return lines_ == other.lines_; }

private:
    void fillFrom(const QList<std::pair<QString, QString>> &keys);

    QStringList lines_;
};
