#include "declension/FullName.h"

#include "declension/DeclensionRules.h"

#include <QSet>

namespace {

FullName::Particle particleOf(const QString &word)
{
    static const QSet<QString> sons = {"оглы", "огли", "оглу", "угли", "улы", "уулу"};
    static const QSet<QString> daughters = {"кызы", "гызы", "кизи", "кзы", "гизи"};
    const QString key = DeclensionRules::normalized(word);
    if (sons.contains(key))
        return FullName::Particle::Son;
    if (daughters.contains(key))
        return FullName::Particle::Daughter;
    return FullName::Particle::None;
}

bool isCyrillicLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0410 && u <= 0x044F) || u == 0x0401 || u == 0x0451;
}

} // namespace

bool FullName::isDeclinableWord(const QString &word)
{
    if (word.size() < 2 || word.startsWith('-') || word.endsWith('-') || word.contains(QLatin1String("--")))
        return false;
    for (QChar c : word) {
        if (c != '-' && !isCyrillicLetter(c))
            return false;
    }
    return true;
}

QString FullName::word(Role role) const
{
    for (const Piece &piece : m_pieces) {
        if (piece.role == role)
            return piece.text;
    }
    return {};
}

FullName FullName::parse(const QString &text)
{
    FullName name;
    // Split into runs of spaces and runs of everything else, keeping both.
    QList<int> wordIndexes;
    int start = 0;
    while (start < text.size()) {
        const bool space = text.at(start).isSpace();
        int end = start;
        while (end < text.size() && text.at(end).isSpace() == space)
            ++end;
        if (!space)
            wordIndexes.append(name.m_pieces.size());
        name.m_pieces.append({text.mid(start, end - start), space ? Role::Space : Role::Fixed});
        start = end;
    }

    // A particle closes the name: it and the father's name before it make the patronymic.
    int slotCount = wordIndexes.size();
    for (int i = 0; i < wordIndexes.size(); ++i) {
        const Particle particle = particleOf(name.m_pieces.at(wordIndexes.at(i)).text);
        if (particle == Particle::None)
            continue;
        if (i != 3 || wordIndexes.size() != 4) {
            name.m_fitsPattern = false;
            return name;
        }
        name.m_particle = particle;
        slotCount = 2;   // surname and first name decline; the patronymic stays
    }
    if (slotCount > 3) {
        name.m_fitsPattern = false;
        return name;
    }
    static const Role roles[] = {Role::Surname, Role::FirstName, Role::Patronymic};
    for (int i = 0; i < slotCount; ++i) {
        Piece &piece = name.m_pieces[wordIndexes.at(i)];
        if (isDeclinableWord(piece.text))
            piece.role = roles[i];
    }
    return name;
}
