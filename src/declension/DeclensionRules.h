#pragma once

#include "declension/Sex.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

enum class NamePart { Surname, FirstName, Patronymic };

// One rule of the petrovich format: the endings (or whole words) it applies to and, for the
// cases 2 to 6, a modification: each "-" drops the last letter, "." changes nothing, any
// other letter is appended.
struct DeclensionRule {
    enum class Gender { Male, Female, Both };
    Gender gender = Gender::Both;
    QStringList tests;                 // lower case, "ё" written as "е"
    std::array<QString, 5> mods;
    QStringList tags;                  // "first_word": only a part before the last of a compound
                                       // surname (Бонч-Бруевич, Семёнов-Тян-Шанский)
};

// A layered rule set: layers given first are consulted first. Within a name part, the
// exceptions (whole words) of all layers come before the suffixes of any layer; within a
// group the first matching rule wins.
class DeclensionRules {
public:
    // Parses JSON rule files; on failure returns nothing and describes the fault in `error`.
    static std::optional<DeclensionRules> fromJson(const QList<QByteArray> &layers, QString *error = nullptr);

    // The compiled-in rules: our overrides ahead of the petrovich base.
    static const DeclensionRules &builtIn();

    // Lower case with "ё" as "е": the form rules are matched in.
    static QString normalized(const QString &word);

    // The rule for `normalizedWord`; with Sex::Unknown only rules for both sexes qualify.
    const DeclensionRule *find(NamePart part, const QString &normalizedWord, Sex sex,
                               bool beforeLastPart) const;

private:
    struct PartRules {
        QList<DeclensionRule> exceptions;
        QList<DeclensionRule> suffixes;
    };
    std::array<PartRules, 3> m_parts;
};
