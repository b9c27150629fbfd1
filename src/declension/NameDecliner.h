#pragma once

#include "declension/DeclensionRules.h"
#include "declension/Sex.h"

#include <QString>

class FullName;

// Declines Russian full names ("Фамилия Имя Отчество") by a rule set. Case numbers: 1
// nominative, 2 genitive, 3 dative, 4 accusative, 5 instrumental, 6 prepositional.
class NameDecliner {
public:
    explicit NameDecliner(const DeclensionRules &rules = DeclensionRules::builtIn());

    static bool isValidCase(int caseNumber) { return caseNumber >= 1 && caseNumber <= 6; }

    // The whole name in `caseNumber`, words and spaces in place. With Sex::Unknown only
    // rules that fit both sexes apply. A name that does not fit the pattern comes back as is.
    QString declineFullName(const QString &fullName, int caseNumber, Sex sex) const;
    QString declineFullName(const FullName &name, int caseNumber, Sex sex) const;

    // One name word; each part of a hyphenated word declines on its own, the parts before
    // the last one with the rule set's "first word" exceptions.
    QString declineWord(const QString &word, NamePart part, int caseNumber, Sex sex) const;

private:
    QString declineSimpleWord(const QString &word, NamePart part, int caseNumber, Sex sex,
                              bool beforeLastPart) const;

    const DeclensionRules &m_rules;
};
