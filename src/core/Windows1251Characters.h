#pragma once

#include <QString>

// Finding the characters a Windows-1251 text cannot hold, before a text is written: the
// codec would drop them without a word ("Zoë" would be stored as "Zo").
namespace Windows1251 {

// Whether the code page has the character.
bool canEncode(char32_t c);
// UTF-16 position of the first character from `from` on that the code page lacks; -1
// when there is none.
qsizetype firstUnencodable(QStringView text, qsizetype from = 0);
// The characters the code page lacks, each once, in order of appearance.
QString unencodableCharacters(QStringView text);
// `text` with look-alikes the code page has for the characters it lacks: letters lose
// their marks ("ü" → "u", "Ł" → "L", "ß" → "ss"; "ë" among Cyrillic letters becomes "ё"),
// dashes and quotes become plain ones. Characters without a look-alike stay as they are.
QString proposedReplacement(QStringView text);

} // namespace Windows1251
