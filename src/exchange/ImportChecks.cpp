/*
 * Decides whether texts bound for a journal are acceptable and words the reason when they are not.
 * The checks keep no state and write nothing, and an empty answer means acceptance, so a caller
 * can join the reason to its own file and line. The name check looks at single characters first,
 * then at the presence of a usable letter, then at the case of whole words.
 */
#include "exchange/ImportChecks.h"

#include "core/UnencodableText.h"
#include "exchange/ParseImportDate.h"

namespace ImportChecks {

namespace {

// The range 0x0410 to 0x044F runs from "А" to "я"; "Ё" (0x0401) and "ё" (0x0451) lie outside it
// and are tested separately.
bool isNameLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= 0x0410 && u <= 0x044F) || u == 0x0401
        || u == 0x0451;
}

// Punctuation a name or a mark beside it may hold.
bool isNamePunctuation(QChar c)
{
    static const QString allowed = QStringLiteral(" \u00A0-'’.,()\"«»–—`");
    return allowed.contains(c);
}

// Control and format characters would be invisible in a message, so they are named by their code.
QString shown(QChar c)
{
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
        return QStringLiteral("управляющий символ с кодом %1").arg(c.unicode());
    return QStringLiteral("знак «%1»").arg(c);
}

// "йЧБОПЧ": a lower-case letter followed only by upper-case ones, as KOI8-R text of a
// capitalised name reads in Windows-1251.
bool invertedCase(const QString &word)
{
    // Words of one or two letters are let through, as they are too short to show the pattern.
    if (word.size() < 3 || !word.at(0).isLower())
        return false;
    for (qsizetype i = 1; i < word.size(); ++i)
        if (!word.at(i).isUpper())
            return false;
    return true;
}

} // namespace

QString nameProblem(const QString &name)
{
    const QString why = QStringLiteral("имя «%1» не похоже на имя (%2). Возможно, файл записан не в "
                                       "кодировке Windows-1251 или не является текстовым.");
    bool letter = false;
    for (QChar c : name) {
        // Letters of any alphabet and digits pass here; a name made only of them, such as "123",
        // is refused below for having no Russian or Latin letter.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || (!c.isLetter() && !c.isDigit() && !isNamePunctuation(c)))
            return why.arg(name.simplified(), shown(c));
        letter = letter || isNameLetter(c);
    }
    if (!letter)
        return name.trimmed().isEmpty() ? QStringLiteral("нет фамилии, имени и отчества.")
                                        : why.arg(name.simplified(), QStringLiteral("в нём нет ни русских, ни латинских букв"));
    for (const QString &word : name.split(u' ', Qt::SkipEmptyParts))
        if (invertedCase(word))
            return why.arg(name.simplified(), QStringLiteral("строчная буква перед прописными в «%1»").arg(word));
    return {};
}

QString characterProblem(const QString &value)
{
    if (UnencodableText::fits(value))
        return {};
    return QStringLiteral("в значении «%1» есть символы, которых нет в кодировке журнала (Windows-1251): %2. "
                          "Замените их (например, «%3») и повторите импорт.")
        .arg(value, UnencodableText::quoted(UnencodableText::characters(value)), UnencodableText::proposal(value));
}

QString templateDateProblem(const TSettings &templateCard, const TSettings &fieldTypeMap)
{
    for (int i = 0; i < templateCard.count(); ++i) {
        const QString key = templateCard.name(i);
        // Entries without a key and those whose mapped type does not start with "D" are not dates
        // and are passed over.
        if (key.isEmpty() || !fieldTypeMap.GetValue(key).startsWith(u'D'))
            continue;
        QDate date;
        if (!ImportDate::read(templateCard.value(i), date))
            return QStringLiteral("поле «%1» шаблона журнала: %2.").arg(key, ImportDate::problem(templateCard.value(i)));
    }
    return {};
}

// An empty line counts as blank, and so does "; ;". A comma does not, so a line of bare commas is
// still treated as data.
bool isBlankLine(const QString &line)
{
    for (QChar c : line)
        if (!c.isSpace() && c != u';')
            return false;
    return true;
}

} // namespace ImportChecks
