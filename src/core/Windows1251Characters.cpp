/*
 * Locates characters that Windows-1251 lacks and suggests look-alikes, using a set of code points
 * obtained by decoding each byte once. The scan in firstUnencodable drives the listing and also
 * checks each accent-free form before it is accepted. A character without a usable substitute is
 * kept, so a proposal may still need checking before it is written.
 */
#include "core/Windows1251Characters.h"

#include "core/Windows1251.h"

#include <QHash>
#include <QSet>

namespace Windows1251 {

namespace {

const QSet<char32_t> &codePageCharacters()
{
    static const QSet<char32_t> characters = [] {
        QSet<char32_t> set;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString c = decode(QByteArrayView(&byte, 1));
            // 0x98 has no character; codecs give a C1 control or the replacement mark.
            if (c.size() == 1 && c.at(0) != QChar::ReplacementCharacter && !(c.at(0).unicode() >= 0x80 && c.at(0).unicode() <= 0x9F))
                set.insert(c.at(0).unicode());
        }
        return set;
    }();
    return characters;
}

// Look-alikes that are no mark removal.
const QHash<char32_t, QString> &ownLookAlikes()
{
    static const QHash<char32_t, QString> map{
        {U'Ł', "L"}, {U'ł', "l"}, {U'ß', "ss"}, {U'Æ', "AE"}, {U'æ', "ae"}, {U'Œ', "OE"}, {U'œ', "oe"},
        {U'Ø', "O"}, {U'ø', "o"}, {U'Đ', "D"}, {U'đ', "d"}, {U'ı', "i"}, {U'Þ', "Th"}, {U'þ', "th"},
        {U'‐', "-"}, {U'‑', "-"}, {U'‒', "-"}, {U'―', "-"}, {U'′', "'"}, {U'ʼ', "'"}, {U'‛', "'"},
        {U'‟', "\""}, {U'″', "\""}, {U'\u2009', " "}, {U'\u202F', " "}, {U'\u2007', " "}, {U'\u3000', " "},
    };
    return map;
}

bool isCyrillic(QChar c)
{
    return c.script() == QChar::Script_Cyrillic;
}

} // namespace

bool canEncode(char32_t c)
{
    return c < 0x80 || codePageCharacters().contains(c);
}

qsizetype firstUnencodable(QStringView text, qsizetype from)
{
    // A negative start counts as 0, and a start at or past the end gives -1.
    for (qsizetype i = qMax<qsizetype>(from, 0); i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Either half of a surrogate pair counts as missing, since the code page has nothing
        // outside the basic plane.
        if (c.isSurrogate() || !canEncode(c.unicode()))
            return i;
    }
    return -1;
}

QString unencodableCharacters(QStringView text)
{
    QString found;
    for (qsizetype i = firstUnencodable(text); i >= 0; i = firstUnencodable(text, i + 1)) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString c = text.mid(i, pair ? 2 : 1).toString();
        if (!found.contains(c))
            found += c;
        // Steps over the second half; otherwise the next search would stop on it and list it as a
        // separate character.
        if (pair)
            ++i;
    }
    return found;
}

QString proposedReplacement(QStringView text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate() && canEncode(c.unicode())) {
            result += c;
            continue;
        }
        // Only the directly adjacent characters count, and they are read from the source text, not
        // from the result.
        const bool cyrillicBeside = (i > 0 && isCyrillic(text.at(i - 1))) || (i + 1 < text.size() && isCyrillic(text.at(i + 1)));
        // Must come before mark removal, which would give Latin "e": "Артëм" becomes "Артём",
        // while "Zoë" falls through and becomes "Zoe".
        if (cyrillicBeside && (c == u'ë' || c == u'Ë')) {
            result += c == u'ë' ? u'ё' : u'Ё';
            continue;
        }
        if (const auto own = ownLookAlikes().constFind(c.unicode()); own != ownLookAlikes().constEnd()) {
            result += *own;
            continue;
        }
        // A letter with marks: its decomposition without the marks, when that can be stored.
        QString base;
        for (QChar d : QString(c).normalized(QString::NormalizationForm_KD))
            if (d.category() != QChar::Mark_NonSpacing && d.category() != QChar::Mark_SpacingCombining
                && d.category() != QChar::Mark_Enclosing)
                base += d;
        // A lone combining mark leaves an empty base and is kept. The halves of an emoji are kept
        // one after the other, so the pair survives intact.
        result += !base.isEmpty() && firstUnencodable(base) < 0 ? base : QString(c);
    }
    return result;
}

} // namespace Windows1251
