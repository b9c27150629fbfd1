#pragma once

#include <QString>
#include <QStringList>

class QDate;

// What the check reads in the texts of a card: letters, names, ages.
namespace CardText {

// Latin look-alikes inside words that are otherwise Cyrillic: "Ивaнов" gives "Ивaнов".
QStringList mixedWords(const QString &text);
// The letters of `word` that are not Cyrillic, each once.
QString latinLettersOf(const QString &word);

enum class Sex { Unknown, Male, Female };
// The sex the patronymic of a full name tells ("Иванович", "Ивановна", "оглы", "кызы").
Sex patronymicSex(const QString &fullName);

// Full years from `from` to `to`.
int fullYears(const QDate &from, const QDate &to);
// "1 год", "3 года", "12 лет".
QString yearsText(int years);

} // namespace CardText
