#include "declension/NameDecliner.h"

#include "declension/FullName.h"

NameDecliner::NameDecliner(const DeclensionRules &rules)
    : m_rules(rules)
{
}

QString NameDecliner::declineFullName(const QString &fullName, int caseNumber, Sex sex) const
{
    if (caseNumber == 1 || !isValidCase(caseNumber))
        return fullName;
    return declineFullName(FullName::parse(fullName), caseNumber, sex);
}

QString NameDecliner::declineFullName(const FullName &name, int caseNumber, Sex sex) const
{
    QString result;
    for (const FullName::Piece &piece : name.pieces()) {
        switch (piece.role) {
        case FullName::Role::Surname:
            result += declineWord(piece.text, NamePart::Surname, caseNumber, sex);
            break;
        case FullName::Role::FirstName:
            result += declineWord(piece.text, NamePart::FirstName, caseNumber, sex);
            break;
        case FullName::Role::Patronymic:
            result += declineWord(piece.text, NamePart::Patronymic, caseNumber, sex);
            break;
        case FullName::Role::Space:
        case FullName::Role::Fixed:
            result += piece.text;
            break;
        }
    }
    return result;
}

QString NameDecliner::declineWord(const QString &word, NamePart part, int caseNumber, Sex sex) const
{
    if (caseNumber == 1 || !isValidCase(caseNumber))
        return word;
    if (!word.contains('-'))
        return declineSimpleWord(word, part, caseNumber, sex, false);
    const QStringList parts = word.split('-');
    QStringList declined;
    for (int i = 0; i < parts.size(); ++i)
        declined.append(declineSimpleWord(parts.at(i), part, caseNumber, sex, i + 1 < parts.size()));
    return declined.join('-');
}

QString NameDecliner::declineSimpleWord(const QString &word, NamePart part, int caseNumber, Sex sex,
                                        bool beforeLastPart) const
{
    if (word.size() < 2)
        return word;
    const DeclensionRule *rule = m_rules.find(part, DeclensionRules::normalized(word), sex, beforeLastPart);
    if (!rule)
        return word;
    // Added letters follow the case of the word's last letter: ИВАНОВ -> ИВАНОВУ.
    const bool upper = word.back().isUpper();
    QString result = word;
    for (QChar c : rule->mods[caseNumber - 2]) {
        if (c == '-')
            result.chop(1);
        else if (c != '.')
            result += upper ? c.toUpper() : c.toLower();
    }
    return result;
}
