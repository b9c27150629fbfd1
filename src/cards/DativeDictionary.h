#pragma once

#include "declension/DeclensionRules.h"
#include "declension/Sex.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The office's own datives: name words whose dative the office has corrected once, kept in
// a Windows-1251 text file of the user data folder that can be edited by hand and copied to
// a colleague. One entry a line, ";"-separated: the part of the name (Ф, И or О), the word
// in the nominative, the sex (М, Ж, or "-" for either) and its dative:
//
//     Ф;Бец;М;Бецу
//
// Empty lines and lines starting with "#" are skipped. Its entries win over the rules
// wherever a full name is put into the dative: the card editor, the imports, printing and
// gradix-cli decline.
class DativeDictionary {
public:
    struct Entry {
        NamePart part = NamePart::Surname;
        QString nominative;
        Sex sex = Sex::Unknown;   // Unknown: either sex
        QString dative;
        bool operator==(const Entry &) const = default;
    };

    // The dictionary the program consults; empty until load().
    static DativeDictionary &office();
    // "Declensions.txt" in the user data folder `base`.
    static QString pathIn(const QString &userDataFolder);

    // Reads `path`; a missing file is an empty dictionary. Lines that are no entry are left
    // out of the entries, described in `problems` (one Russian line each, naming the line)
    // and kept as they are to be written back by save(). False, with
    // the reason in `error`, when the file exists but cannot be read; the entries are then
    // emptied, the path kept.
    bool load(const QString &path, QString *error = nullptr, QStringList *problems = nullptr);
    // Writes the entries to path() as a whole (never half a file). False with the reason.
    bool save(QString *error = nullptr) const;
    QString path() const { return m_path; }

    const QList<Entry> &entries() const { return m_entries; }
    void setEntries(const QList<Entry> &entries);
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The lines of the file that are no entry, as read; save() writes them back after the entries.
    const QStringList &otherLines() const { return m_otherLines; }

    // The office's dative of one word, or an empty text. An entry of a given sex comes before
    // one for either sex.
    QString find(NamePart part, const QString &word, Sex sex) const;

    // `declined` (the rules' dative of `fullName`) with every word the dictionary knows
    // replaced, in the letter case of the typed word where that is all upper or all lower.
    QString apply(const QString &fullName, const QString &declined, Sex sex) const;

    // The dative a document prints for a stored card: `storedDative` with the office's forms,
    // the sex given by its letter ("М", "Ж", anything else: either).
    QString printed(const QString &fullName, const QString &storedDative, const QString &sexLetter) const;

    // What a hand-corrected dative teaches: for each name word whose corrected form differs
    // from the automatic one, an entry. Empty when the words of the three texts do not line
    // up one to one.
    static QList<Entry> corrections(const QString &fullName, const QString &automatic,
                                    const QString &corrected, Sex sex);
    // Adds the entries, each replacing one of the same part, word and sex.
    void remember(const QList<Entry> &entries);

    // The file's text of the entries and back; lines that are no entry go to `problems`.
    static QString toText(const QList<Entry> &entries);
    static QList<Entry> fromText(const QString &text, QStringList *problems = nullptr,
                                 QStringList *otherLines = nullptr);

    static QString partLetter(NamePart part);
    static QString sexLetter(Sex sex);

private:
    void reindex();

    QString m_path;
    QList<Entry> m_entries;
    QStringList m_otherLines;
    QHash<QString, QList<qsizetype>> m_index;   // part letter + normalized word -> entries
};
