/*
 * Finds the characters of a text that have no Windows-1251 byte and proposes substitutes for them.
 * All tests rest on one set of code points, built on first use by decoding each byte value. The
 * yes/no and position checks scan UTF-16 units, while listing and replacing walk whole code points
 * so that a surrogate pair stays together. A proposal is made by composing the text and passing
 * each misfit through a fixed table, then accent removal, then a Cyrillic look-alike chosen by the
 * neighbouring letters. The message builders combine the listing with the proposal.
 */
#include "core/UnencodableText.h"

#include "core/Windows1251.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace UnencodableText {

namespace {

// The characters the code page holds: every byte decoded once.
const QSet<char32_t> &codePage()
{
    // Built once, on the first call, and shared from then on; C++ makes this initialisation
    // thread-safe.
    static const QSet<char32_t> set = [] {
        QSet<char32_t> s;
        QStringDecoder decoder(Windows1251::codecName);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString c = decoder(QByteArrayView(&byte, 1));
            // A byte that does not decode to exactly one real character adds nothing, so the set
            // holds single UTF-16 units only.
            if (c.size() == 1 && c.at(0) != QChar::ReplacementCharacter)
                s.insert(c.at(0).unicode());
        }
        return s;
    }();
    return set;
}

bool isEncodable(char32_t c)
{
    // ASCII is answered without a hash lookup. A code point above U+FFFF is never in the set, so
    // an emoji is reported as missing.
    return c < 0x80 || codePage().contains(c);
}

// Calls `f(codePoint, index, length)` for each code point of `text`.
template <typename F>
void forEachCodePoint(QStringView text, F f)
{
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        // The bound is tested before the next unit is read. A surrogate without its partner goes
        // to the other branch as a character of its own, and no set entry matches it. For "a"
        // followed by U+1F600 the calls are (0x61, 0, 1) and (0x1F600, 1, 2).
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text.at(i + 1)), i, 2);
            i += 2;
        } else {
            f(char32_t(c.unicode()), i, 1);
            ++i;
        }
    }
}

// Letters with no decomposition and typographic signs, by their nearest neighbour.
const QHash<char32_t, QString> &nearest()
{
    // replacementFor returns these values unchecked, so each value must itself be in the code page
    // or the result of proposal would no longer fit. The table is consulted before decomposition
    // and therefore wins over it.
    static const QHash<char32_t, QString> table = {
        // Latin letters that do not decompose
        {U'ł', QStringLiteral("l")}, {U'Ł', QStringLiteral("L")}, {U'ø', QStringLiteral("o")},
        {U'Ø', QStringLiteral("O")}, {U'ß', QStringLiteral("ss")}, {U'æ', QStringLiteral("ae")},
        {U'Æ', QStringLiteral("AE")}, {U'œ', QStringLiteral("oe")}, {U'Œ', QStringLiteral("OE")},
        {U'đ', QStringLiteral("d")}, {U'Đ', QStringLiteral("D")}, {U'ı', QStringLiteral("i")},
        {U'þ', QStringLiteral("th")}, {U'Þ', QStringLiteral("TH")}, {U'ð', QStringLiteral("d")},
        {U'Ð', QStringLiteral("D")}, {U'ħ', QStringLiteral("h")}, {U'Ħ', QStringLiteral("H")},
        // letters of the Turkic and other Cyrillic alphabets
        {U'ә', QStringLiteral("а")}, {U'Ә', QStringLiteral("А")}, {U'ғ', QStringLiteral("г")},
        {U'Ғ', QStringLiteral("Г")}, {U'қ', QStringLiteral("к")}, {U'Қ', QStringLiteral("К")},
        {U'ң', QStringLiteral("н")}, {U'Ң', QStringLiteral("Н")}, {U'ө', QStringLiteral("о")},
        {U'Ө', QStringLiteral("О")}, {U'ұ', QStringLiteral("у")}, {U'Ұ', QStringLiteral("У")},
        {U'ү', QStringLiteral("у")}, {U'Ү', QStringLiteral("У")}, {U'һ', QStringLiteral("х")},
        {U'Һ', QStringLiteral("Х")}, {U'җ', QStringLiteral("ж")}, {U'Җ', QStringLiteral("Ж")},
        {U'ҳ', QStringLiteral("х")}, {U'Ҳ', QStringLiteral("Х")}, {U'ҷ', QStringLiteral("ч")},
        {U'Ҷ', QStringLiteral("Ч")}, {U'ӣ', QStringLiteral("и")}, {U'Ӣ', QStringLiteral("И")},
        {U'ӯ', QStringLiteral("у")}, {U'Ӯ', QStringLiteral("У")}, {U'ҡ', QStringLiteral("к")},
        {U'Ҡ', QStringLiteral("К")}, {U'ҫ', QStringLiteral("с")}, {U'Ҫ', QStringLiteral("С")},
        // signs
        {U'‐', QStringLiteral("-")}, {U'‑', QStringLiteral("-")}, {U'‒', QStringLiteral("-")},
        {U'―', QStringLiteral("—")}, {U'−', QStringLiteral("-")}, {U'′', QStringLiteral("'")},
        {U'″', QStringLiteral("\"")}, {U'\u2002', QStringLiteral(" ")},
        {U'\u2003', QStringLiteral(" ")}, {U'\u2007', QStringLiteral(" ")}, {U'\u2009', QStringLiteral(" ")},
        {U'\u200A', QStringLiteral(" ")}, {U'\u202F', QStringLiteral(" ")}, {U'\u3000', QStringLiteral(" ")},
        {U'×', QStringLiteral("x")}, {U'÷', QStringLiteral(":")},
    };
    return table;
}

// Latin letters that look like Cyrillic ones, for accented letters among Cyrillic text.
const QHash<QChar, QChar> &cyrillicLookAlike()
{
    // Keyed by the bare Latin letter left after accent removal. The capitals have more pairs
    // because K, M, H, T and B resemble Cyrillic letters only in upper case.
    static const QHash<QChar, QChar> table = {
        {u'a', u'а'}, {u'e', u'е'}, {u'o', u'о'}, {u'p', u'р'}, {u'c', u'с'}, {u'x', u'х'}, {u'y', u'у'},
        {u'A', u'А'}, {u'E', u'Е'}, {u'O', u'О'}, {u'P', u'Р'}, {u'C', u'С'}, {u'X', u'Х'},
        {u'Y', u'У'}, {u'K', u'К'}, {u'M', u'М'}, {u'H', u'Н'}, {u'T', u'Т'}, {u'B', u'В'},
    };
    return table;
}

bool isCyrillicLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Cyrillic;
}

// Whether the nearest letter before or after position `i` (within the word) is Cyrillic.
bool amongCyrillic(const QString &text, qsizetype i, qsizetype length)
{
    // Letters before the position decide first; digits are stepped over, and a space, hyphen or
    // other sign ends the word. In "Zoë" the scan from index 2 meets the Latin "o" and answers
    // false.
    for (qsizetype j = i - 1; j >= 0 && text.at(j).isLetterOrNumber(); --j)
        if (text.at(j).isLetter())
            return isCyrillicLetter(text.at(j));
    // Reached only when no letter precedes within the word, as in "ëлка", where "л" gives true.
    // Starting at i + length skips both halves of a surrogate pair.
    for (qsizetype j = i + length; j < text.size() && text.at(j).isLetterOrNumber(); ++j)
        if (text.at(j).isLetter())
            return isCyrillicLetter(text.at(j));
    // A character with no letter beside it is treated as Latin.
    return false;
}

QString replacementFor(char32_t c, bool cyrillic)
{
    const auto it = nearest().constFind(c);
    if (it != nearest().constEnd())
        return *it;
    // The letter without its accents: the decomposition without combining marks.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    // Compatibility decomposition splits "ü" into "u" and U+0308, and dropping the mark leaves
    // "u". It also unfolds ligatures, so the base may have several characters.
    QString base;
    for (const QChar d : decomposed)
        if (d.category() != QChar::Mark_NonSpacing && d.category() != QChar::Mark_Enclosing
            && d.category() != QChar::Mark_SpacingCombining)
            base += d;
    // Only a single remaining letter is exchanged: "ë" among Cyrillic letters has the base Latin
    // "e" and becomes Cyrillic "е".
    if (cyrillic && base.size() == 1 && cyrillicLookAlike().contains(base.at(0)))
        return QString(cyrillicLookAlike().value(base.at(0)));
    // Whatever still has no byte is dropped here, which keeps the proposal within the code page.
    // For an emoji or a Chinese character the result is empty.
    QString result;
    forEachCodePoint(base, [&](char32_t b, qsizetype i, qsizetype length) {
        if (isEncodable(b))
            result += base.mid(i, length);
    });
    return result;
}

} // namespace

bool fits(QStringView text)
{
    // Units suffice here: neither half of a surrogate pair is in the set, so a character outside
    // the basic plane fails without being decoded. Empty text fits.
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && !codePage().contains(c.unicode()))
            return false;
    return true;
}

QStringList characters(QStringView text)
{
    QStringList found;
    forEachCodePoint(text, [&](char32_t c, qsizetype i, qsizetype length) {
        const QString s = text.mid(i, length).toString();
        // The linear duplicate search keeps the order of first appearance.
        if (!isEncodable(c) && !found.contains(s))
            found << s;
    });
    return found;
}

// For a surrogate pair this is the index of its first half; for "Zoë" it is 2.
qsizetype firstPosition(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).unicode() >= 0x80 && !codePage().contains(text.at(i).unicode()))
            return i;
    return -1;
}

QString proposal(QStringView text)
{
    // Without composing first, the mark in "е" + U+0308 would be looked up alone and dropped,
    // turning "ё" into "е".
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    QString result;
    // Neighbours are read from the composed text, not from the result, because the indices refer
    // to it and earlier replacements must not influence later ones.
    forEachCodePoint(composed, [&](char32_t c, qsizetype i, qsizetype length) {
        if (isEncodable(c))
            result += composed.mid(i, length);
        else
            result += replacementFor(c, amongCyrillic(composed, i, length));
    });
    return result;
}

QString quoted(const QStringList &characters)
{
    QStringList parts;
    for (const QString &c : characters)
        parts << QStringLiteral("«%1»").arg(c);
    return parts.join(QStringLiteral(", "));
}

QString describe(const QString &caption, const QString &text)
{
    // All four values go into one arg call, which substitutes them in a single pass, so a "%1"
    // typed in the user's text is not taken for a placeholder.
    return QStringLiteral("%1: %2 в «%3» (замена: «%4»)").arg(caption, quoted(characters(text)), text, proposal(text));
}

QString replaceQuestion(const QString &where, const QStringList &lines)
{
    return QStringLiteral("%1 есть знаки, которых нет в кодировке журнала (Windows-1251); при сохранении они бы "
                          "пропали:\n\n%2\n\nЗаменить их предложенными? Окно останется открытым, чтобы вы проверили "
                          "замену. «Нет» — исправить самому; пока такие знаки есть, сохранить нельзя.")
        .arg(where, lines.join(u'\n'));
}

} // namespace UnencodableText
