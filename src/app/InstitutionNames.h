#pragma once

#include <QString>
#include <QStringList>

// The reference list of institution names the wizard's "..." button picks from.
// Kept in the user data folder as one INI section, a key per name ("1", "2", ...),
// values with the settings list's escape so multi-line names survive.
class InstitutionNames
{
public:
    static QString fileName(const QString &userDataFolder);
    static QStringList load(const QString &filePath);
    // Writes the non-empty names; false when the file could not be written.
    static bool save(const QString &filePath, const QStringList &names);

    static inline const QString Section = QStringLiteral("names");
};
