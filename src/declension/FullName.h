#pragma once

#include <QList>
#include <QString>

// A full name split into its pieces: the spaces exactly as typed, and the words with the role
// each plays in the order surname, first name, patronymic. A Turkic patronymic is a father's
// name followed by a particle ("Алирза оглы"); both words keep their form.
class FullName {
public:
    enum class Role {
        Space,        // a run of white space
        Surname,
        FirstName,
        Patronymic,
        Fixed,        // stays as typed: initials, particles, Latin words, digits, unknown shape
    };
    enum class Particle { None, Son, Daughter };   // "оглы", "улы", ... / "кызы", "гызы", ...

    struct Piece {
        QString text;
        Role role;
    };

    static FullName parse(const QString &text);

    const QList<Piece> &pieces() const { return m_pieces; }
    // The word in `role`, empty when there is none or it does not decline (initials and such).
    QString word(Role role) const;
    Particle particle() const { return m_particle; }
    // False when the words do not follow the pattern; then every word is Fixed.
    bool fitsPattern() const { return m_fitsPattern; }

    // A word made of Cyrillic letters, possibly joined by hyphens, longer than one letter.
    static bool isDeclinableWord(const QString &word);

private:
    QList<Piece> m_pieces;
    Particle m_particle = Particle::None;
    bool m_fitsPattern = true;
};
