#include "declension/SexGuesser.h"

#include "declension/DeclensionRules.h"
#include "declension/FirstNameSexes.h"
#include "declension/FullName.h"

#include <QSet>

namespace {

// First names whose ending says nothing or says the opposite of their sex.
const QSet<QString> &maleNames()
{
    static const QSet<QString> names = {
        // in -а, -я
        "никита", "илья", "кузьма", "фома", "лука", "савва", "фока", "данила", "гаврила", "иона",
        "сила", "яков", "ерема", "емеля", "добрыня", "вавила",
        "миша", "паша", "гриша", "леша", "алеша", "дима", "вова", "коля", "петя", "ваня", "вася",
        "федя", "костя", "толя", "юра", "сережа", "витя", "гена", "боря", "леня", "сеня",
        "степа", "тема", "митя", "гоша", "кеша", "рома", "яша", "лева", "жора", "слава", "сева",
        "муса", "иса", "хамза", "мирза", "алирза", "мустафа", "муртаза", "абдулла", "ата",
        "зия", "яхья", "рза", "хасбулла", "аса", "шота", "гоча", "нодари",
        // in -ь
        "игорь", "лазарь", "израиль", "марсель", "эмиль", "эммануиль", "даниэль", "авель",
        "рафаэль", "исмаиль", "самуиль", "шамиль", "мануэль", "михаэль", "наиль", "раиль", "рамиль",
        "камиль", "фаниль", "адиль", "халиль", "джамиль", "фаиль",
        // in other vowels
        "гиви", "отто", "марко", "марио", "карло", "пьетро", "хосе", "андре", "рене", "жан",
        "ли", "али", "вали", "зураби", "нико", "бруно", "хуго", "гуго", "лео", "тео",
    };
    return names;
}

const QSet<QString> &femaleNames()
{
    static const QSet<QString> names = {
        // in -ь
        "любовь", "нинель", "адель", "ассоль", "жизель", "рашель", "николь", "изабель",
        "эсфирь", "юдифь", "руфь", "суламифь", "рахиль", "айгуль", "гузель", "асель", "севиль",
        "гюль", "гульшат", "мариэль",
        "эдель", "мирель", "шанель", "кармель",
        // in consonants
        "кармен", "мадлен", "ирэн", "ирен", "элен", "астрид", "ингрид", "эдит", "юдит", "рут", "эстер",
        "бриджит", "маргарет", "элизабет", "дженнифер", "кэтрин", "кэрол", "рейчел", "мэрилин", "агнес", "мерседес", "гульназ", "гульнар", "ляйсан", "лейсан",
        "айгерим", "наргиз", "дильноз", "шахноз", "юлдуз", "гульнур", "вивьен",
        "лилиан", "патимат", "хадижат", "аминат", "асият", "айшат", "загидат", "марьям", "мерьем",
        "анаит", "айтен", "алсу", "ильсияр", "гульсум", "зейнаб", "зайнаб",
        "айбениз", "гюнель", "назлы", "шахло", "нигора", "дилором", "сайёра", "мухаббат",
        "лобар", "дилбар", "гульчехра", "фарангиз", "мадина", "эльмира",
        // in other vowels
        "нелли", "элли", "натали", "мари", "софи", "нино", "кэти", "мэри", "лолита", "элеонора",
        "гаяне", "лусине", "ануш", "асмик", "кристи", "айсылу", "гульсу", "зиле",
        "зульфия", "энже", "ильсеяр", "мэй", "юки",
    };
    return names;
}

const QSet<QString> &unisexNames()
{
    static const QSet<QString> names = {"саша", "женя", "валя", "шура", "мишель", "ким", "ариэль", "мина", "габриэль",
                                        "айнур"};
    return names;
}

bool isVowel(QChar c)
{
    return QStringLiteral("аеиоуыэюя").contains(c);
}

} // namespace

SexGuesser::Sign SexGuesser::fromPatronymic(const FullName &name)
{
    if (name.particle() == FullName::Particle::Son)
        return {Sex::Male, true};
    if (name.particle() == FullName::Particle::Daughter)
        return {Sex::Female, true};
    const QString patronymic = DeclensionRules::normalized(name.word(FullName::Role::Patronymic));
    if (patronymic.endsWith(u"ич") || patronymic.endsWith(u"ыч"))
        return {Sex::Male, true};
    if (patronymic.endsWith(u"вна") || patronymic.endsWith(u"чна"))
        return {Sex::Female, true};
    return {};
}

SexGuesser::Sign SexGuesser::fromFirstName(const QString &firstName)
{
    QString name = DeclensionRules::normalized(firstName);
    if (name.isEmpty())
        return {};
    // Of a double name ("Анна-Мария") the first part speaks.
    name = name.section('-', 0, 0);
    // A name given to both sexes settles nothing, whichever list knows it so.
    const FirstNameSexes::Answer listed = FirstNameSexes::builtIn().find(name);
    if (unisexNames().contains(name) || listed == FirstNameSexes::Answer::Both)
        return {};
    if (maleNames().contains(name))
        return {Sex::Male, true};
    if (femaleNames().contains(name))
        return {Sex::Female, true};
    if (listed == FirstNameSexes::Answer::Male)
        return {Sex::Male, true};
    if (listed == FirstNameSexes::Answer::Female)
        return {Sex::Female, true};
    // An unknown name's ending is only a weak sign: Закария and Хабибулла are men,
    // Айжан a woman. A foreign vowel before "а" (Франсуа) says nothing.
    const QChar last = name.back();
    if (last == QChar(u'а') && name.size() > 1 && isVowel(name.at(name.size() - 2)))
        return {};
    if (last == QChar(u'а') || last == QChar(u'я'))
        return {Sex::Female, false};
    if (last == QChar(u'ь') || isVowel(last))
        return {};
    return {Sex::Male, false};
}

SexGuesser::Sign SexGuesser::fromSurname(const QString &surname)
{
    // Of a compound surname the last part carries the ending.
    const QString name = DeclensionRules::normalized(surname).section('-', -1);
    auto endsWithAny = [&name](std::initializer_list<const char16_t *> endings) {
        for (const char16_t *ending : endings) {
            if (name.endsWith(QStringView(ending)) && name.size() > QStringView(ending).size() + 1)
                return true;
        }
        return false;
    };
    if (endsWithAny({u"ова", u"ева", u"ская", u"цкая"}))
        return {Sex::Female, true};
    if (endsWithAny({u"ов", u"ев", u"ский", u"цкий", u"ской", u"цкой"}))
        return {Sex::Male, true};
    if (endsWithAny({u"ина", u"ына", u"ая", u"яя"}))
        return {Sex::Female, false};
    if (endsWithAny({u"ин", u"ын", u"ый", u"ий", u"ой"}))
        return {Sex::Male, false};
    return {};
}

Sex SexGuesser::guess(const QString &fullName)
{
    return guess(FullName::parse(fullName));
}

Sex SexGuesser::guess(const FullName &name)
{
    Sign signs[] = {fromPatronymic(name), fromFirstName(name.word(FullName::Role::FirstName)),
                    fromSurname(name.word(FullName::Role::Surname))};
    // The ending of an unknown first name decides nothing alone: it counts only where the
    // surname says the same. A wrong sex spoils the dative, "unknown" makes the user say.
    Sign &firstName = signs[1];
    const Sign &surname = signs[2];
    if (!firstName.firm && surname.sex != firstName.sex)
        firstName = {};
    for (bool firm : {true, false}) {
        Sex found = Sex::Unknown;
        for (const Sign &sign : signs) {
            if (sign.sex == Sex::Unknown || sign.firm != firm)
                continue;
            if (found != Sex::Unknown && found != sign.sex)
                return Sex::Unknown;
            found = sign.sex;
        }
        if (found != Sex::Unknown)
            return found;
    }
    return Sex::Unknown;
}
