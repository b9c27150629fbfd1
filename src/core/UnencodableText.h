#pragma once

#include <QString>
#include <QStringList>

// Text that Windows-1251 cannot hold. The codec drops such characters silently
// ("Zoë Müller" is written as "Zo Mller"), so every writer of journals, templates and
// exchange files looks for them first and tells the user where they are.
//
//     if (!UnencodableText::fits(value))
//         say(QStringLiteral("Знаки %1 ...").arg(UnencodableText::quoted(UnencodableText::characters(value))));
namespace UnencodableText {

// Whether every character of `text` has a place in Windows-1251.
bool fits(QStringView text);

// The characters the code page lacks, each once, in the order they first stand in
// `text`; a character outside the basic plane (an emoji) is one entry.
QStringList characters(QStringView text);

// Index (in UTF-16 units) of the first such character, -1 when there is none.
qsizetype firstPosition(QStringView text);

// `text` with each missing character replaced by the nearest one the code page has: a
// letter without its accent ("ü" -> "u"; among Cyrillic letters the Cyrillic look-alike,
// "ë" -> "е"), the Russian letter for a letter of a neighbouring alphabet ("ә" -> "а"),
// "-" for other dashes, a space for other spaces; characters with no such neighbour
// (emoji, Chinese) are left out. Decomposed letters are composed first ("е" + U+0308 is
// "ё"). The result always fits.
QString proposal(QStringView text);

// "«ë», «ü»": the characters for a message.
QString quoted(const QStringList &characters);

// One line of a message: "Фамилия, имя и отчество: «ë», «ü» в «Zoë Müller» (замена: «Zoe Muller»)".
QString describe(const QString &caption, const QString &text);

// The question put before saving, when `lines` (see describe) name what would be lost;
// `where` says what holds them ("В карточке выпускника «…»"). Да replaces them by the
// proposals and leaves the window open to be checked.
QString replaceQuestion(const QString &where, const QStringList &lines);
inline constexpr char replaceCaption[] = "Знаки вне кодировки";

} // namespace UnencodableText
