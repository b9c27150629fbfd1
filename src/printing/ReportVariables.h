#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class LoadedCard;
class Prompter;
class StudentsRowSource;
class TSettings;

// The variables layouts name in brackets ([Фамилия], [Дата_выдачи_месяц], ...),
// worked out from the graduate's journal row, the card loaded for printing, the
// journal properties and the program's settings.
class ReportVariables {
public:
    struct Sources {
        StudentsRowSource &students;
        LoadedCard &card;
        const TSettings &journalProperties;
        const TSettings &settings;            // "gradix.ini": the reverse-side flags
        const QStringList &marks;             // journal mark list, codes 2 to 9
        const QStringList &entranceTests;     // journal entrance-test list, codes 1 to 3
    };

    ReportVariables(const Sources &sources, Prompter &prompter);

    // The engine's variable callback. Sets `value` for the names this program knows
    // and leaves it untouched for any other. A value that cannot be worked out is
    // told to the user and printed empty; preparation goes on.
    void frxReport1GetValue(const QString &name, QVariant &value);

    // The value of a known name without the message: raises PrintValueError.
    // Invalid for a name the program does not know.
    QVariant valueOf(const QString &name);

    static inline const QString OnReverseSide = QStringLiteral("Приведены на обороте");

private:
    QVariant rowValue(const QString &name);
    QVariant propertyValue(const QString &name);
    QVariant cardValue(const QString &name);
    QVariant numberedValue(const QString &name);
    QVariant listValue(const QString &name);
    QString markOfCode(const QString &codeText) const;

    Sources m_src;
    Prompter &m_prompter;
};
