/*
 * Keeps corrected dative forms and lays them over an automatically declined name. Loading turns
 * the text file into entries and an index; applying splits the typed name into pieces and replaces
 * the declined words that the index knows. In the other direction, a corrected dative is compared
 * with the automatic one, and the differences become entries that can be remembered. The index
 * holds positions in the entry list, so each change of the list must end with reindex().
 * Remembering changes memory only; save() writes to the path set by the last load().
 */
#include "cards/DativeDictionary.h"

#include "core/UserDataFolder.h"
#include "core/Windows1251.h"
#include "declension/FullName.h"

#include <QFile>
#include <optional>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Roles without a dictionary part give no value; apply() then keeps the automatic text for them,
// and corrections() demands that they stay unchanged.
std::optional<NamePart> partOfRole(FullName::Role role)
{
    switch (role) {
    case FullName::Role::Surname: return NamePart::Surname;
    case FullName::Role::FirstName: return NamePart::FirstName;
    case FullName::Role::Patronymic: return NamePart::Patronymic;
    default: return std::nullopt;
    }
}

// The dative in the letter case of the typed word: all upper, all lower, or as stored.
QString inCaseOf(const QString &typed, const QString &form)
{
    // With "Бецу" stored, a typed "БЕЦ" gives "БЕЦУ" and "бец" gives "бецу", while "Бец" gets the
    // form as stored.
    if (typed == typed.toUpper())
        return form.toUpper();
    if (typed == typed.toLower())
        return form.toLower();
    return form;
}

} // namespace

DativeDictionary &DativeDictionary::office()
{
    static DativeDictionary dictionary;
    return dictionary;
}

QString DativeDictionary::pathIn(const QString &userDataFolder)
{
    // No separator is added here, so the folder must already end with one.
    return userDataFolder + QStringLiteral("Declensions.txt");
}

QString DativeDictionary::partLetter(NamePart part)
{
    switch (part) {
    case NamePart::Surname: return QStringLiteral("Ф");
    case NamePart::FirstName: return QStringLiteral("И");
    case NamePart::Patronymic: return QStringLiteral("О");
    }
    return {};
}

QString DativeDictionary::sexLetter(Sex sex)
{
    return sex == Sex::Male ? QStringLiteral("М") : sex == Sex::Female ? QStringLiteral("Ж") : QStringLiteral("-");
}

QString DativeDictionary::toText(const QList<Entry> &entries)
{
    QString text = QStringLiteral("# Дательный падеж, исправленный в Градиксе: часть имени (Ф, И, О);"
                                  "именительный падеж;пол (М, Ж, -);дательный падеж\r\n");
    for (const Entry &e : entries)
        text += QStringList{partLetter(e.part), e.nominative, sexLetter(e.sex), e.dative}.join(u';') + QStringLiteral("\r\n");
    return text;
}

QList<DativeDictionary::Entry> DativeDictionary::fromText(const QString &text, QStringList *problems,
                                                          QStringList *otherLines)
{
    QList<Entry> entries;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the "\r" that splitting at "\n" leaves behind from a "\r\n" line
        // end.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u';');
        Entry e;
        // All four cells must be there even when the sex is blank: "Ф;Бец;;Бецу" is an entry for
        // either sex, while "Ф;Бец;Бецу" has three cells and is rejected.
        bool ok = cells.size() == 4;
        if (ok) {
            const QString part = cells[0].trimmed().toUpper(), sex = cells[2].trimmed().toUpper();
            e.nominative = cells[1].trimmed();
            e.dative = cells[3].trimmed();
            // A space inside a form is refused because entries are looked up and put in one name
            // word at a time.
            ok = !e.nominative.isEmpty() && !e.dative.isEmpty() && !e.nominative.contains(u' ') && !e.dative.contains(u' ');
            if (part == QStringLiteral("Ф"))
                e.part = NamePart::Surname;
            else if (part == QStringLiteral("И"))
                e.part = NamePart::FirstName;
            else if (part == QStringLiteral("О"))
                e.part = NamePart::Patronymic;
            else
                ok = false;
            if (sex == QStringLiteral("М"))
                e.sex = Sex::Male;
            else if (sex == QStringLiteral("Ж"))
                e.sex = Sex::Female;
            else if (sex != QStringLiteral("-") && !sex.isEmpty())
                ok = false;
        }
        if (ok)
            entries.append(e);
        else if (otherLines)
            otherLines->append(line);
        if (!ok && problems)
            problems->append(QStringLiteral("Строка %1 не является записью словаря («часть;именительный;пол;дательный»): %2")
                                 .arg(i + 1).arg(line));
    }
    return entries;
}

bool DativeDictionary::load(const QString &path, QString *error, QStringList *problems)
{
    // The path is kept and the old contents dropped before the file is touched, so after a missing
    // file the dictionary is empty but save() knows where to write.
    m_path = path;
    m_otherLines.clear();
    setEntries({});
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Словарь склонений «%1» не читается: %2").arg(path, file.errorString());
        return false;
    }
    m_otherLines.clear();
    setEntries(fromText(Windows1251::decode(file.readAll()), problems, &m_otherLines));
    return true;
}

bool DativeDictionary::save(QString *error) const
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(). A failed
    // open, a short write or a failed commit therefore leaves the previous file as it was.
    QSaveFile file(m_path);
    QString text = toText(m_entries);
    for (const QString &line : m_otherLines)
        text += line + QStringLiteral("\r\n");
    const QByteArray bytes = Windows1251::encode(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Словарь склонений «%1» не записан: %2").arg(m_path, file.errorString());
        return false;
    }
    return true;
}

void DativeDictionary::setEntries(const QList<Entry> &entries)
{
    m_entries = entries;
    reindex();
}

void DativeDictionary::reindex()
{
    m_index.clear();
    // The part letter in the key keeps a surname apart from an equal first name. Entries that
    // differ only in sex share a key and are told apart in find().
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_index[partLetter(m_entries.at(i).part) + DeclensionRules::normalized(m_entries.at(i).nominative)].append(i);
}

QString DativeDictionary::find(NamePart part, const QString &word, Sex sex) const
{
    const auto found = m_index.constFind(partLetter(part) + DeclensionRules::normalized(word));
    if (found == m_index.constEnd())
        return {};
    QString either;
    // An entry of the asked sex returns at once, wherever it stands, while the first one for
    // either sex is held back until the loop ends. When the asked sex is unknown, only entries for
    // either sex can answer, as a form for one sex may be wrong for the other.
    for (qsizetype i : *found) {
        const Entry &e = m_entries.at(i);
        if (e.sex == sex && sex != Sex::Unknown)
            return e.dative;
        if (e.sex == Sex::Unknown && either.isEmpty())
            either = e.dative;
    }
    return either;
}

QString DativeDictionary::apply(const QString &fullName, const QString &declined, Sex sex) const
{
    if (m_entries.isEmpty())
        return declined;
    const FullName typed = FullName::parse(fullName);
    const FullName automatic = FullName::parse(declined);
    // Pieces are paired by position, so differing counts leave no sure pairing and the declined
    // text is returned whole.
    if (typed.pieces().size() != automatic.pieces().size())
        return declined;
    QString result;
    for (int i = 0; i < typed.pieces().size(); ++i) {
        const FullName::Piece &piece = typed.pieces().at(i);
        const std::optional<NamePart> part = partOfRole(piece.role);
        const QString known = part ? find(*part, piece.text, sex) : QString();
        // Pieces without an entry are taken from the declined text, not the typed one, so they
        // keep their automatic dative.
        result += known.isEmpty() ? automatic.pieces().at(i).text : inCaseOf(piece.text, known);
    }
    return result;
}

QString DativeDictionary::printed(const QString &fullName, const QString &storedDative, const QString &sexLetter) const
{
    const Sex sex = sexLetter == QStringLiteral("М") ? Sex::Male : sexLetter == QStringLiteral("Ж") ? Sex::Female : Sex::Unknown;
    // The stored dative stands in for the automatic one, so entries added after the card was saved
    // show up in print too.
    return apply(fullName, storedDative, sex);
}

QList<DativeDictionary::Entry> DativeDictionary::corrections(const QString &fullName, const QString &automatic,
                                                             const QString &corrected, Sex sex)
{
    auto words = [](const QString &text) { return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts); };
    const FullName typed = FullName::parse(fullName);
    const QStringList automaticWords = words(automatic), correctedWords = words(corrected);
    QList<Entry> entries;
    // Counts words, while the loop runs over pieces that include spaces. Splitting at runs of
    // blanks means that double spaces do not shift the pairing.
    int w = 0;
    for (const FullName::Piece &piece : typed.pieces()) {
        if (piece.role == FullName::Role::Space)
            continue;
        // A missing word puts the earlier pairs in doubt as well, so the entries collected so far
        // are discarded.
        if (w >= automaticWords.size() || w >= correctedWords.size())
            return {};
        const std::optional<NamePart> part = partOfRole(piece.role);
        // If "Бец" was declined as "Бецу" and corrected to "Беце", the entry maps "Бец" to "Беце";
        // a word left unchanged adds nothing.
        if (part && automaticWords.at(w) != correctedWords.at(w))
            entries.append({*part, piece.text, sex, correctedWords.at(w)});
        else if (!part && piece.text != correctedWords.at(w))
            return {};   // initials or particles changed: not a word-for-word correction
        ++w;
    }
    // Words left over after the last piece also mean that the texts do not line up.
    if (w != automaticWords.size() || w != correctedWords.size())
        return {};
    return entries;
}

void DativeDictionary::remember(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        const QString key = DeclensionRules::normalized(entry.nominative);
        // Compares normalized words, as the index does. Entries of the same word for another sex
        // stay, and of two matching entries in the argument the later one remains.
        m_entries.removeIf([&](const Entry &e) {
            return e.part == entry.part && e.sex == entry.sex && DeclensionRules::normalized(e.nominative) == key;
        });
        m_entries.append(entry);
    }
    // Removing entries shifts the positions held by the index. One rebuild after the loop is
    // enough, because the loop itself does not use the index.
    reindex();
}
