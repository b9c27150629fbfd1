#pragma once

#include <QString>

class Prompter;

// The card subsystem's door to the declension library: the card editor and the imports
// decline full names and guess the sex through it. Sex values: 0 female, 1 male, -1 let
// the library decide.
class DeclensionAdapter {
public:
    explicit DeclensionAdapter(Prompter &prompter);

    // The full name in `caseNumber` (3 is the dative). An invalid case number is reported
    // through the prompter ("Недопустимое значение падежа - N") and gives an empty text.
    // The dative takes the office's own forms (DativeDictionary::office()) over the rules'.
    QString DeclineFullName(const QString &fullName, int caseNumber, int sex) const;
    // The same by the rules alone.
    QString DeclineByRules(const QString &fullName, int caseNumber, int sex) const;

    // 0 female, 1 male, -1 not determined.
    int GetSex(const QString &fullName) const;

    // "Ж" -> 0, "М" -> 1, anything else -> -1; and back ("-" for -1).
    static int sexFromLetter(const QString &letter);
    static QString letterFromSex(int sex);

private:
    Prompter &m_prompter;
};
