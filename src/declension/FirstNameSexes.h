#pragma once

#include "declension/Sex.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// First names whose sex is known: a name listed for one sex only gives that sex, a name
// listed for both (Женя, Валя) gives Sex::Unknown, an unlisted one nothing.
class FirstNameSexes {
public:
    enum class Answer { NotListed, Male, Female, Both };

    // The list compiled into the library (sex-by-russian-name).
    static const FirstNameSexes &builtIn();

    // Reads the module's two lists: `..FEMALE] = new Set([ 'имя', ... ])` and the same for
    // MALE. Text outside the lists is ignored.
    static FirstNameSexes fromModule(const QByteArray &module);

    // `normalizedName`: lower case, "ё" as "е".
    Answer find(const QString &normalizedName) const;
    qsizetype size() const { return m_names.size(); }

private:
    QHash<QString, Answer> m_names;
};
