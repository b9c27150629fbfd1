/*
 * These free functions inspect strings and dates and keep no state between calls. Script tests
 * find words that mix Cyrillic with Latin look-alikes, and word endings tell the sex. Year
 * arithmetic and Russian plural forms turn two dates into an age in words.
 */
#include "print_check/CardText.h"

#include <QDate>
#include <QRegularExpression>

#include <cstdlib>

namespace CardText {

namespace {

// The Latin letters that pass for Cyrillic ones in print.
bool isLatinLookAlike(QChar c)
{
    static const QString lookAlikes = QStringLiteral("ABEKMHOPCTXaekmhopctxy");
    return lookAlikes.contains(c);
}

} // namespace

QStringList mixedWords(const QString &text)
{
    // A word is a run of letters, so a hyphen or digit splits it: a Cyrillic half and a Latin half
    // joined by a hyphen are not reported.
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        bool cyrillic = false, latin = false;
        for (QChar c : w) {
            if (c.script() == QChar::Script_Cyrillic)
                cyrillic = true;
            else if (isLatinLookAlike(c))
                latin = true;
        }
        if (cyrillic && latin)
            words << w;
    }
    return words;
}

QString latinLettersOf(const QString &word)
{
    QString letters;
    // The test is for non-Cyrillic rather than Latin, and case matters: "A" and "a" are both kept.
    for (QChar c : word)
        if (c.script() != QChar::Script_Cyrillic && !letters.contains(c))
            letters += c;
    return letters;
}

Sex patronymicSex(const QString &fullName)
{
    const QStringList words = fullName.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 3)
        return Sex::Unknown;
    // The last word is tested before the third because "оглы" and "кызы" stand after the father's
    // name, as a fourth word.
    const QString &last = words.last();
    if (last == QStringLiteral("оглы") || last == QStringLiteral("улы"))
        return Sex::Male;
    if (last == QStringLiteral("кызы") || last == QStringLiteral("гызы"))
        return Sex::Female;
    const QString &patronymic = words.at(2);
    if (patronymic.endsWith(QStringLiteral("вна")) || patronymic.endsWith(QStringLiteral("чна")))
        return Sex::Female;
    if (patronymic.endsWith(QStringLiteral("ич")))
        return Sex::Male;
    return Sex::Unknown;
}

int fullYears(const QDate &from, const QDate &to)
{
    int years = to.year() - from.year();
    // The last year counts only once its anniversary is reached: 15.09.2000 to 14.09.2020 gives 20
    // - 1 = 19.
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

QString yearsText(int years)
{
    // The last two digits are tested first: 21 gives "год", but 11 and 111 give "лет".
    const int tens = std::abs(years) % 100, units = std::abs(years) % 10;
    const char *word = (tens >= 11 && tens <= 14) ? "лет" : units == 1 ? "год" : (units >= 2 && units <= 4) ? "года" : "лет";
    return QStringLiteral("%1 %2").arg(years).arg(QString::fromUtf8(word));
}

} // namespace CardText
