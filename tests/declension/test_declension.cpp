/*
 * Checks the declension of Russian full names, written surname first, and the guessing of a
 * person's sex from the name. Most tables go through dativeOf(), which calls Padeg with a given
 * sex or lets it guess, and compares the third case. Other slots check the six cases, the guess
 * alone, and how Padeg reports errors and lengths. The last ones work with NameDecliner and
 * DeclensionRules directly, to fix what happens with an unknown sex and which of two rule files
 * wins. The class has no fields, so slots do not depend on one another.
 */
#include "declension/DeclensionRules.h"
#include "declension/FullName.h"
#include "declension/NameDecliner.h"
#include "declension/Padeg.h"
#include "declension/SexGuesser.h"

#include <QtTest>

#include <array>

class TestDeclension : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dative_data();
    void dative();
    void surnamesKeepTheirVowel_data();
    // Qt Test pairs a slot with its table by name, so each table needs a slot of its own. The body
    // can be shared because QFETCH reads the row of the slot now running.
    void surnamesKeepTheirVowel() { dative(); }
    void foreignNamesInVowelAndA_data();
    void foreignNamesInVowelAndA() { dative(); }
    void hyphenatedFirstNames_data();
    void hyphenatedFirstNames() { dative(); }
    void namesInYa_data();
    void namesInYa() { dative(); }
    void womensNamesInSoftSign_data();
    void womensNamesInSoftSign() { dative(); }
    void sexUnknownRatherThanWrong_data();
    void sexUnknownRatherThanWrong();
    void allCases_data();
    void allCases();
    void sexGuess_data();
    void sexGuess();
    void shapeIsKept_data();
    void shapeIsKept();
    void unknownSexUsesOnlyRulesForBoth();
    void padegContract();
    void bufferTooSmallIsReportedNotTruncated();
    void damagedRuleFileIsRejected();
    void overridesComeAheadOfBase();
};

namespace {
// "М", "Ж" or "" (let the library guess).
int sexArgument(const QString &letter)
{
    // The numbers are those GetSex returns: 1 for male, 0 for female, -1 for unknown.
    if (letter == "М")
        return 1;
    if (letter == "Ж")
        return 0;
    return -1;
}

// Case 3 is the dative. The two Padeg calls differ in where the sex comes from: FSAS works it out
// from the name, FS is told by a flag that is true for a man.
QString dativeOf(const QString &fullName, int sex)
{
    QString buffer;
    // Goes in as the room offered and comes back as the length of the result. Endings make a name
    // longer: "Иванов Иван Иванович" has 20 characters and its dative 23, so ten spare ones are
    // enough for these rows.
    int length = fullName.size() + 10;
    const int status = sex == -1 ? Padeg::GetFIOPadegFSAS(fullName, 3, buffer, length)
                                 : Padeg::GetFIOPadegFS(fullName, sex == 1, 3, buffer, length);
    // A failure comes back as text with its status, so the failed comparison shows the code and
    // not just an empty string.
    return status == Padeg::Ok ? buffer.left(length) : QStringLiteral("status %1").arg(status);
}
} // namespace

// An empty sex leaves the guess to the library, so such a row checks the guess and the endings
// together. Rows give the sex where the name does not settle it, as with "Ким Саша", which is Киму
// Саше for a man and Ким Саше for a woman.
void TestDeclension::dative_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("expected");
    // Rows often come in pairs that differ in one thing. Ткач becomes Ткачу for Сергей but stays
    // for Анна; Стрелец loses its vowel in Стрельцу while Кравец keeps it in Кравецу. Both parts
    // of Петров-Водкин decline, but Бонч and Тер stay. New endings follow the letter case of their
    // own word, so "Иванов ПЁТР Ильич" gives "Иванову ПЕТРУ Ильичу". Repeated spaces, tabs and
    // initials come through unchanged.
    const char *rows[][3] = {
        // common male and female names
        {"Обломов Илья Ильич", "", "Обломову Илье Ильичу"},
        {"Иванов Иван Иванович", "", "Иванову Ивану Ивановичу"},
        {"Иванова Мария Ивановна", "", "Ивановой Марии Ивановне"},
        {"Сидоров Алексей Николаевич", "", "Сидорову Алексею Николаевичу"},
        {"Сидорова Екатерина Алексеевна", "", "Сидоровой Екатерине Алексеевне"},
        {"Пушкин Александр Сергеевич", "", "Пушкину Александру Сергеевичу"},
        {"Пушкина Наталья Николаевна", "", "Пушкиной Наталье Николаевне"},
        {"Соколов Дмитрий Юрьевич", "", "Соколову Дмитрию Юрьевичу"},
        {"Соколова Татьяна Дмитриевна", "", "Соколовой Татьяне Дмитриевне"},
        {"Кузьмин Николай Андреевич", "", "Кузьмину Николаю Андреевичу"},
        {"Лебедев Сергей Викторович", "", "Лебедеву Сергею Викторовичу"},
        {"Лебедева Ольга Сергеевна", "", "Лебедевой Ольге Сергеевне"},
        {"Егоров Владимир Михайлович", "", "Егорову Владимиру Михайловичу"},
        {"Егорова Светлана Петровна", "", "Егоровой Светлане Петровне"},
        {"Новиков Артём Валерьевич", "", "Новикову Артёму Валерьевичу"},
        {"Новикова Дарья Артёмовна", "", "Новиковой Дарье Артёмовне"},
        {"Козлова Юлия Олеговна", "", "Козловой Юлии Олеговне"},
        {"Морозов Евгений Борисович", "", "Морозову Евгению Борисовичу"},
        {"Морозова Наталия Евгеньевна", "", "Морозовой Наталии Евгеньевне"},
        {"Волкова Анастасия Игоревна", "", "Волковой Анастасии Игоревне"},
        {"Соловьёв Вячеслав Андреевич", "", "Соловьёву Вячеславу Андреевичу"},
        {"Соловьёва Ксения Вячеславовна", "", "Соловьёвой Ксении Вячеславовне"},
        {"Королёва Валентина Ильинична", "", "Королёвой Валентине Ильиничне"},
        {"Зайцева Галина Кузьминична", "", "Зайцевой Галине Кузьминичне"},
        {"Смирнов Василий Фомич", "", "Смирнову Василию Фомичу"},
        {"Чайковский Пётр Ильич", "", "Чайковскому Петру Ильичу"},
        {"Чайковская Антонина Ивановна", "", "Чайковской Антонине Ивановне"},
        {"Высоцкий Владимир Семёнович", "", "Высоцкому Владимиру Семёновичу"},
        {"Высоцкая Нина Максимовна", "", "Высоцкой Нине Максимовне"},
        {"Ильин Юрий Аркадьевич", "", "Ильину Юрию Аркадьевичу"},
        {"Ильина Майя Юрьевна", "", "Ильиной Майе Юрьевне"},
        {"Птицын Олег Ярославович", "", "Птицыну Олегу Ярославовичу"},
        {"Гоголь Николай Васильевич", "", "Гоголю Николаю Васильевичу"},
        {"Гоголь Мария Ивановна", "", "Гоголь Марии Ивановне"},
        {"Гусь Виталий Петрович", "", "Гусю Виталию Петровичу"},
        {"Мельников Ярослав Тимурович", "", "Мельникову Ярославу Тимуровичу"},
        // surnames that do not decline
        {"Дурново Пётр Николаевич", "", "Дурново Петру Николаевичу"},
        {"Шевченко Тарас Григорьевич", "", "Шевченко Тарасу Григорьевичу"},
        {"Шевченко Оксана Тарасовна", "", "Шевченко Оксане Тарасовне"},
        {"Черных Виктор Петрович", "", "Черных Виктору Петровичу"},
        {"Черных Елена Викторовна", "", "Черных Елене Викторовне"},
        {"Рыбаков Гиви Отарович", "", "Рыбакову Гиви Отаровичу"},
        {"Дюма Александр Петрович", "", "Дюма Александру Петровичу"},
        {"Мегрелишвили Отар Гурамович", "", "Мегрелишвили Отару Гурамовичу"},
        {"Гамбашидзе Этери Шотаевна", "", "Гамбашидзе Этери Шотаевне"},
        {"Руставели Шота Ираклиевич", "", "Руставели Шота Ираклиевичу"},
        // female surnames on a consonant stay, male ones decline
        {"Ткач Анна Сергеевна", "", "Ткач Анне Сергеевне"},
        {"Ткач Сергей Петрович", "", "Ткачу Сергею Петровичу"},
        {"Ковальчук Ирина Богдановна", "", "Ковальчук Ирине Богдановне"},
        {"Ковальчук Богдан Степанович", "", "Ковальчуку Богдану Степановичу"},
        {"Гейне Генрих Самсонович", "", "Гейне Генриху Самсоновичу"},
        {"Мартиросян Карен Ашотович", "", "Мартиросяну Карену Ашотовичу"},
        {"Мартиросян Лиана Кареновна", "", "Мартиросян Лиане Кареновне"},
        {"Зильберман Роза Ильинична", "", "Зильберман Розе Ильиничне"},
        {"Гринберг Лазарь Моисеевич", "", "Гринбергу Лазарю Моисеевичу"},
        // male names in -а and -я, diminutives
        {"Михалков Никита Сергеевич", "", "Михалкову Никите Сергеевичу"},
        {"Муромец Илья Иванович", "", "Муромецу Илье Ивановичу"},
        {"Минин Кузьма Захарович", "", "Минину Кузьме Захаровичу"},
        {"Кузнецов Фома Лукич", "", "Кузнецову Фоме Лукичу"},
        {"Мамонтов Савва Иванович", "", "Мамонтову Савве Ивановичу"},
        {"Черкасов Данила Гаврилович", "", "Черкасову Даниле Гавриловичу"},
        {"Трубецкой Миша", "М", "Трубецкому Мише"},
        {"Соколова Маша", "Ж", "Соколовой Маше"},
        // Любовь, Нинель, vowel drop, ё
        {"Орлова Любовь Петровна", "", "Орловой Любови Петровне"},
        {"Кротова Нинель Андреевна", "", "Кротовой Нинели Андреевне"},
        {"Толстой Лев Николаевич", "", "Толстому Льву Николаевичу"},
        {"Корчагин Павел Андреевич", "", "Корчагину Павлу Андреевичу"},
        {"Вельяминов Пётр Павлович", "", "Вельяминову Петру Павловичу"},
        {"Вельяминов Петр Львович", "", "Вельяминову Петру Львовичу"},
        {"Тургенева Варвара Петровна", "", "Тургеневой Варваре Петровне"},
        {"Ёлкин Семён Потапович", "", "Ёлкину Семёну Потаповичу"},
        {"Игнатьева Ассоль Игоревна", "", "Игнатьевой Ассоли Игоревне"},
        // hyphenated surnames
        {"Петров-Водкин Кузьма Сергеевич", "", "Петрову-Водкину Кузьме Сергеевичу"},
        {"Петрова-Водкина Мария Фёдоровна", "", "Петровой-Водкиной Марии Фёдоровне"},
        {"Бонч-Бруевич Владимир Дмитриевич", "", "Бонч-Бруевичу Владимиру Дмитриевичу"},
        {"Бонч-Бруевич Вера Михайловна", "", "Бонч-Бруевич Вере Михайловне"},
        {"Мусин-Пушкин Алексей Иванович", "", "Мусину-Пушкину Алексею Ивановичу"},
        {"Тер-Петросян Левон Акопович", "", "Тер-Петросяну Левону Акоповичу"},
        {"Соколов-Микитов Иван Сергеевич", "", "Соколову-Микитову Ивану Сергеевичу"},
        {"Иванова Анна-Мария Петровна", "", "Ивановой Анна-Марии Петровне"},
        {"Сен-Симон Клод Анри", "М", "Сен-Симону Клоду Анри"},
        {"Семёнов-Тян-Шанский Пётр Петрович", "", "Семёнову-Тян-Шанскому Петру Петровичу"},
        {"Щербина Ирина Павловна", "", "Щербине Ирине Павловне"},
        {"Щербина Павел Петрович", "", "Щербине Павлу Петровичу"},
        {"Новиков-Прибой Алексей Силыч", "", "Новикову-Прибою Алексею Силычу"},
        // adjectival surnames
        {"Толстая Софья Андреевна", "", "Толстой Софье Андреевне"},
        {"Осадчая Татьяна Викторовна", "", "Осадчей Татьяне Викторовне"},
        {"Осадчий Виктор Павлович", "", "Осадчему Виктору Павловичу"},
        {"Горячий Степан Ильич", "", "Горячему Степану Ильичу"},
        {"Горячая Вера Степановна", "", "Горячей Вере Степановне"},
        {"Рыжая Галина Олеговна", "", "Рыжей Галине Олеговне"},
        {"Тихий Артур Маратович", "", "Тихому Артуру Маратовичу"},
        {"Белый Андрей Николаевич", "", "Белому Андрею Николаевичу"},
        {"Белая Жанна Андреевна", "", "Белой Жанне Андреевне"},
        {"Заречный Глеб Витальевич", "", "Заречному Глебу Витальевичу"},
        {"Крайний Антон Сергеевич", "", "Крайнему Антону Сергеевичу"},
        {"Верхняя Лада Игоревна", "", "Верхней Ладе Игоревне"},
        {"Луговской Роман Олегович", "", "Луговскому Роману Олеговичу"},
        // Цой for both sexes and names that follow it
        {"Цой Анна Викторовна", "", "Цой Анне Викторовне"},
        {"Цой Виктор Робертович", "", "Цою Виктору Робертовичу"},
        {"Пак Сергей Денисович", "", "Паку Сергею Денисовичу"},
        {"Ли Наталья Борисовна", "", "Ли Наталье Борисовне"},
        // Georgian surnames in -ия, -ец surnames
        {"Берия Серго Лаврентьевич", "", "Берии Серго Лаврентьевичу"},
        {"Ломия Нана Гивиевна", "", "Ломии Нане Гивиевне"},
        {"Кравец Олег Петрович", "", "Кравецу Олегу Петровичу"},
        {"Швец Игорь Петрович", "", "Швецу Игорю Петровичу"},
        {"Швец Алла Игоревна", "", "Швец Алле Игоревне"},
        {"Коломиец Степан Тарасович", "", "Коломийцу Степану Тарасовичу"},
        {"Стрелец Виталий Ильич", "", "Стрельцу Виталию Ильичу"},
        {"Дубок Игнат Петрович", "", "Дубоку Игнату Петровичу"},
        {"Бок Игнат Петрович", "", "Боку Игнату Петровичу"},
        // оглы and кызы
        {"Алиев Гейдар Алирза оглы", "", "Алиеву Гейдару Алирза оглы"},
        {"Мамедов Фуад Гусейн оглы", "", "Мамедову Фуаду Гусейн оглы"},
        {"Гасанова Лейла Вагиф кызы", "", "Гасановой Лейле Вагиф кызы"},
        {"Керимова Гюнель Тофик кызы", "", "Керимовой Гюнели Тофик кызы"},
        // Turkic and Caucasian names with patronymics
        {"Гарифуллин Марат Ринатович", "", "Гарифуллину Марату Ринатовичу"},
        {"Гарифуллина Гульнара Маратовна", "", "Гарифуллиной Гульнаре Маратовне"},
        {"Мусина Гульшат Ильдаровна", "", "Мусиной Гульшат Ильдаровне"},
        {"Абдуллаев Мирза Ахмедович", "", "Абдуллаеву Мирзе Ахмедовичу"},
        {"Хасанова Дилбар Рустамовна", "", "Хасановой Дилбар Рустамовне"},
        // upper and lower case
        {"ОБЛОМОВ ИЛЬЯ ИЛЬИЧ", "", "ОБЛОМОВУ ИЛЬЕ ИЛЬИЧУ"},
        {"ОСАДЧАЯ ТАТЬЯНА ВИКТОРОВНА", "", "ОСАДЧЕЙ ТАТЬЯНЕ ВИКТОРОВНЕ"},
        {"ТОЛСТОЙ ЛЕВ НИКОЛАЕВИЧ", "", "ТОЛСТОМУ ЛЬВУ НИКОЛАЕВИЧУ"},
        {"обломов илья ильич", "", "обломову илье ильичу"},
        {"петрова-водкина мария фёдоровна", "", "петровой-водкиной марии фёдоровне"},
        {"Иванов ПЁТР Ильич", "", "Иванову ПЕТРУ Ильичу"},
        // initials, extra spaces, given sex, names without a patronymic
        {"Иванов И.И.", "М", "Иванову И.И."},
        {"Иванова И. И.", "Ж", "Ивановой И. И."},
        {"Петров П.", "", "Петрову П."},
        {"  Обломов   Илья  Ильич ", "", "  Обломову   Илье  Ильичу "},
        {"Обломов\tИлья Ильич", "", "Обломову\tИлье Ильичу"},
        {"Захаров Денис", "", "Захарову Денису"},
        {"Захарова Елизавета", "", "Захаровой Елизавете"},
        {"Ким Ирина", "", "Ким Ирине"},
        {"Ким Олег", "", "Киму Олегу"},
        {"Ким Саша", "Ж", "Ким Саше"},
        {"Ким Саша", "М", "Киму Саше"},
        {"Петров", "М", "Петрову"},
        {"", "", ""},
    };
    // The name also serves as the row's tag, so a failure shows which person it concerns. The
    // source text is UTF-8 and has to be decoded for the columns.
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
}

// Serves each table that has QString columns named fullName, sex and expected. QFETCH looks a
// column up by name and type, so renaming one here means renaming it in both places that add them.
void TestDeclension::dative()
{
    QFETCH(QString, fullName);
    QFETCH(QString, sex);
    QFETCH(QString, expected);
    QCOMPARE(dativeOf(fullName, sexArgument(sex)), expected);
}

namespace {
// Adds the columns that dative() fetches and then the rows. It has to be called just once in a
// data function, since a second call would add the columns again.
void addDativeRows(std::initializer_list<std::array<const char *, 3>> rows)
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("expected");
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
}
} // namespace

// An ending in -ец or -ок does not by itself mean that the vowel drops: Грец gives Грецу and
// Коробок gives Коробоку, unlike Стрелец and Стрельцу in the main table. With a woman's first name
// and patronymic the same surnames do not change.
void TestDeclension::surnamesKeepTheirVowel_data()
{
    addDativeRows({
        {"Грец Павел Ильич", "", "Грецу Павлу Ильичу"},
        {"Гофец Яков Семёнович", "", "Гофецу Якову Семёновичу"},
        {"Шток Борис Ефимович", "", "Штоку Борису Ефимовичу"},
        {"Коробок Антон Ильич", "", "Коробоку Антону Ильичу"},
        {"Рыбачок Дмитрий Олегович", "", "Рыбачоку Дмитрию Олеговичу"},
        {"Гофец Анна Ивановна", "", "Гофец Анне Ивановне"},
        {"Коробок Вера Антоновна", "", "Коробок Вере Антоновне"},
    });
}

// First names ending in а after another vowel stay as they are: Андреа, Лукиа, Иешуа, Ноа. The
// words around them still follow their own rules, so Перейра becomes Перейре, and Мануэль declines
// although Хосе after it does not.
void TestDeclension::foreignNamesInVowelAndA_data()
{
    addDativeRows({
        {"Росси Андреа", "М", "Росси Андреа"},
        {"Бенуа Лукиа", "М", "Бенуа Лукиа"},
        {"Моро Иешуа", "", "Моро Иешуа"},
        {"Перейра Ноа", "Ж", "Перейре Ноа"},
        {"Гарсиа Мануэль Хосе", "М", "Гарсиа Мануэлю Хосе"},
    });
}

// In a hyphenated first name the last part alone declines: Пётр-Павел gives Пётр-Павлу, with Пётр
// untouched. Surnames differ, as Петров-Водкин gives Петрову-Водкину, so the rule depends on which
// part of the name a word is.
void TestDeclension::hyphenatedFirstNames_data()
{
    addDativeRows({
        {"Леруа Жан-Пьер", "М", "Леруа Жан-Пьеру"},
        {"Рахимов Абдул-Карим Ахмедович", "", "Рахимову Абдул-Кариму Ахмедовичу"},
        {"Алиев Ахмед-Хан Расулович", "", "Алиеву Ахмед-Хану Расуловичу"},
        {"Шульц Мария-Луиза Карловна", "", "Шульц Мария-Луизе Карловне"},
        {"Бонч-Осмоловский Пётр-Павел Иванович", "", "Бонч-Осмоловскому Пётр-Павлу Ивановичу"},
    });
}

// Names in -ия do not share one dative. Мария and Закария take -ии, while the short Алия and Зия
// take -ие. Николя, a foreign name, does not change at all.
void TestDeclension::namesInYa_data()
{
    addDativeRows({
        {"Сафина Алия Маратовна", "", "Сафиной Алие Маратовне"},
        {"Юсупов Зия Рашидович", "", "Юсупову Зие Рашидовичу"},
        {"Лефевр Николя", "М", "Лефевру Николя"},
        {"Мансуров Закария Ильдарович", "", "Мансурову Закарии Ильдаровичу"},
        {"Захарьина Мария Петровна", "", "Захарьиной Марии Петровне"},
    });
}

// A woman's first name in a soft sign takes -и, as Гюзель gives Гюзели, where a man's takes -ю, as
// Лазарь gives Лазарю. A woman's surname in a soft sign stays, so in "Дюваль Николь" just the
// second word changes.
void TestDeclension::womensNamesInSoftSign_data()
{
    addDativeRows({
        {"Ахметова Гюзель Ринатовна", "", "Ахметовой Гюзели Ринатовне"},
        {"Сейткали Асель", "Ж", "Сейткали Асели"},
        {"Дюваль Николь", "Ж", "Дюваль Николи"},
        {"Леви Рашель Марковна", "", "Леви Рашели Марковне"},
    });
}

// The guess may be left open: -1 is the right answer here when nothing in the name is certain. A
// wrong sex would pick wrong endings for the surname as well, whereas with -1 the rules common to
// both sexes still apply.
void TestDeclension::sexUnknownRatherThanWrong_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<int>("sex");
    // an unknown first name alone does not settle the sex, whatever its ending
    QTest::newRow("man's name in -а") << "Ким Хамидулла" << -1;
    // The same Закария declines as a man in another table, but there a patronymic settles the sex.
    QTest::newRow("man's name in -я") << "Ли Закария" << -1;
    QTest::newRow("woman's name on a consonant") << "Пак Айжан" << -1;
    QTest::newRow("foreign vowel and а") << "Дюпон Франсуа" << -1;
    // A name listed for both sexes counts as no evidence, however well known it is.
    QTest::newRow("listed for both sexes") << "Ли Женя" << -1;
    // a known name, a patronymic or a surname that agrees does
    QTest::newRow("known woman's name on a consonant") << "Пак Жаклин" << 0;
    QTest::newRow("known man's name") << "Ким Олег" << 1;
    // Хамидулла alone gave -1 above; the patronymic Рашидович is what turns the answer into 1.
    QTest::newRow("patronymic") << "Ким Хамидулла Рашидович" << 1;
    // Айжан gave -1 beside the surname Пак, which fits both sexes. The ending of Ахмедова tips it
    // to 0.
    QTest::newRow("surname agrees") << "Ахмедова Айжан" << 0;
    QTest::newRow("weak surname agrees") << "Рахимзянина Зульфира" << 0;
}

void TestDeclension::sexUnknownRatherThanWrong()
{
    QFETCH(QString, fullName);
    QFETCH(int, sex);
    QCOMPARE(Padeg::GetSex(fullName), sex);
}

// The cases stand in the order of their numbers: nominative, genitive, dative, accusative,
// instrumental, prepositional. The sex is not given, so each name must also be guessed rightly.
void TestDeclension::allCases_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QStringList>("cases");   // 1 to 6
    // Uses one literal both as the row's tag and, decoded from UTF-8, as the name to decline.
    auto row = [](const char *name, const QStringList &cases) { QTest::newRow(name) << QString::fromUtf8(name) << cases; };
    row("Обломов Илья Ильич", {"Обломов Илья Ильич", "Обломова Ильи Ильича", "Обломову Илье Ильичу",
                               "Обломова Илью Ильича", "Обломовым Ильёй Ильичом", "Обломове Илье Ильиче"});
    // For a woman the accusative has a form of its own, Осадчую Татьяну, while four other cases of
    // the surname share Осадчей.
    row("Осадчая Татьяна Викторовна", {"Осадчая Татьяна Викторовна", "Осадчей Татьяны Викторовны",
                                       "Осадчей Татьяне Викторовне", "Осадчую Татьяну Викторовну",
                                       "Осадчей Татьяной Викторовной", "Осадчей Татьяне Викторовне"});
    // For this man the accusative equals the genitive. Лев drops its vowel in the five cases after
    // the first, and a soft sign takes its place: Льва, Льву, Львом, Льве.
    row("Толстой Лев Николаевич", {"Толстой Лев Николаевич", "Толстого Льва Николаевича", "Толстому Льву Николаевичу",
                                   "Толстого Льва Николаевича", "Толстым Львом Николаевичем", "Толстом Льве Николаевиче"});
    // Любовь as a name keeps its vowel: Любови and not Любви. Its accusative equals the
    // nominative, though the surname beside it changes to Орлову.
    row("Орлова Любовь Петровна", {"Орлова Любовь Петровна", "Орловой Любови Петровны", "Орловой Любови Петровне",
                                   "Орлову Любовь Петровну", "Орловой Любовью Петровной", "Орловой Любови Петровне"});
    // A man's surname in -ия declines by its ending, so its accusative Берию differs from the
    // genitive Берии, while Лаврентия serves for both.
    row("Берия Лаврентий Павлович", {"Берия Лаврентий Павлович", "Берии Лаврентия Павловича", "Берии Лаврентию Павловичу",
                                     "Берию Лаврентия Павловича", "Берией Лаврентием Павловичем", "Берии Лаврентии Павловиче"});
}

void TestDeclension::allCases()
{
    QFETCH(QString, fullName);
    QFETCH(QStringList, cases);
    // Case numbers start at 1 and list positions at 0, hence the c - 1 below.
    for (int c = 1; c <= 6; ++c) {
        QString buffer;
        // Set anew for each case, because the call overwrites it with the length of its result,
        // which may be too small for the next case.
        int length = fullName.size() + 10;
        QCOMPARE(Padeg::GetFIOPadegFSAS(fullName, c, buffer, length), int(Padeg::Ok));
        QCOMPARE(buffer.left(length), cases.at(c - 1));
    }
}

// Evidence is weighed in order: the patronymic, then the first name, then the surname. The order
// settles unclear names only; where two clear parts disagree the result is -1.
void TestDeclension::sexGuess_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<int>("sex");
    // with a patronymic: it decides, even against a first name of unusual shape
    QTest::newRow("male patronymic") << "Обломов Илья Ильич" << 1;
    QTest::newRow("female patronymic") << "Цой Анна Викторовна" << 0;
    // Гульназ ends in a consonant like many men's names, so it is Маратовна that gives 0.
    QTest::newRow("female name on a consonant") << "Сафина Гульназ Маратовна" << 0;
    QTest::newRow("male name in -а") << "Абдуллаев Муса Ахмедович" << 1;
    // The particles оглы and кызы do the work of a patronymic ending: the first means a son, the
    // second a daughter.
    QTest::newRow("оглы") << "Алиев Гейдар Алирза оглы" << 1;
    QTest::newRow("кызы") << "Гасанова Лейла Вагиф кызы" << 0;
    QTest::newRow("upper case") << "ПЕТРОВА АННА СЕРГЕЕВНА" << 0;
    // without one: the first name, then the surname
    QTest::newRow("first name in -а") << "Ким Ирина" << 0;
    QTest::newRow("first name on a consonant") << "Ким Олег" << 1;
    // The ending -а suggests a woman, so the name itself has to be known. The same goes for Илья
    // below.
    QTest::newRow("Никита") << "Ли Никита" << 1;
    QTest::newRow("Илья") << "Цой Илья" << 1;
    QTest::newRow("Любовь") << "Ли Любовь" << 0;
    QTest::newRow("Игорь") << "Ли Игорь" << 1;
    QTest::newRow("surname only, male") << "Иванов" << 1;
    QTest::newRow("surname only, female") << "Чайковская" << 0;
    // Initials say nothing about the sex, so the surname decides. In "Ли А.А." further down the
    // surname says nothing either, and the result is -1.
    QTest::newRow("surname and initials") << "Сидорова А.П." << 0;
    // nothing decisive or a contradiction
    QTest::newRow("unisex name") << "Ким Саша" << -1;
    QTest::newRow("undeclinable surname only") << "Шевченко" << -1;
    QTest::newRow("initials only") << "Ли А.А." << -1;
    // The patronymic and first name point to a man and the surname to a woman. The strongest
    // evidence does not simply win here, since one of the words must be wrong.
    QTest::newRow("patronymic against surname") << "Иванова Пётр Сергеевич" << -1;
    // Here the surname stands alone against a woman's first name and patronymic, and the answer is
    // again left open.
    QTest::newRow("patronymic against first name") << "Петров Любовь Ивановна" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestDeclension::sexGuess()
{
    QFETCH(QString, fullName);
    QFETCH(int, sex);
    QCOMPARE(Padeg::GetSex(fullName), sex);
}

// Text that is not a plain Russian full name must come back without damage. A word that cannot be
// declined stays and the others are still handled; when the order of the words makes no sense,
// nothing changes at all.
void TestDeclension::shapeIsKept_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("expected");
    // The patronymic is in Cyrillic and declines although the two words before it are left alone.
    QTest::newRow("Latin words stay") << "Smith John Иванович" << "Smith John Ивановичу";
    QTest::newRow("digits stay") << "Иванов2 Иван Иванович" << "Иванов2 Ивану Ивановичу";
    // With four words and no particle it is unclear which word is which, so the name comes back
    // whole. That counts as success, as an error would show up as "status" and a number.
    QTest::newRow("too many words") << "Иванов Иван Иванович Младший" << "Иванов Иван Иванович Младший";
    QTest::newRow("particle out of place") << "Алиев оглы Гейдар" << "Алиев оглы Гейдар";
    // A surname with an empty part after its hyphen is left as it is, but this does not stop the
    // first name.
    QTest::newRow("dangling hyphen") << "Петров- Иван" << "Петров- Ивану";
    QTest::newRow("punctuation") << "Иванов, Иван" << "Иванов, Ивану";
}

// The sex is fixed as male, so these rows check the handling of the words and not the guess.
void TestDeclension::shapeIsKept()
{
    QFETCH(QString, fullName);
    QFETCH(QString, expected);
    QCOMPARE(dativeOf(fullName, 1), expected);
}

// The decliner does not guess: told that the sex is unknown, it uses rules that hold for both and
// leaves a word alone when there is none. Callers who want a guess go through Padeg.
void TestDeclension::unknownSexUsesOnlyRulesForBoth()
{
    const NameDecliner decliner;
    // Иванов declines only as a male surname, Анна the same for both.
    QCOMPARE(decliner.declineFullName("Иванов Анна", 3, Sex::Unknown), QString("Иванов Анне"));
    QCOMPARE(decliner.declineFullName("Шевченко Саша", 3, Sex::Unknown), QString("Шевченко Саше"));
    // Игорь would become Игорю by a rule for men, so with the sex unknown it stays. Padeg::GetSex
    // does recognize this name as a man's, which shows that the guess is a separate step.
    QCOMPARE(decliner.declineFullName("Ли Игорь", 3, Sex::Unknown), QString("Ли Игорь"));
    QCOMPARE(decliner.declineFullName("Ли Игорь", 3, Sex::Male), QString("Ли Игорю"));
}

void TestDeclension::padegContract()
{
    // Filled beforehand, so that the check below proves that a failed call empties the buffer.
    QString buffer = "old";
    int length = 20;
    // Valid cases run from 1 to 6. These two calls try the numbers just outside, 7 and 0.
    QCOMPARE(Padeg::GetFIOPadegFS("Иванов Иван", true, 7, buffer, length), int(Padeg::InvalidCase));
    QVERIFY(buffer.isEmpty());
    QCOMPARE(length, 0);
    // The failed call set the length to 0. It has to be set again before each call, or the next
    // one would be offered no room.
    length = 20;
    QCOMPARE(Padeg::GetFIOPadegFSAS("Иванов Иван", 0, buffer, length), int(Padeg::InvalidCase));

    // Case 1 gives the name unchanged; the male flag decides the sex.
    length = 30;
    QCOMPARE(Padeg::GetFIOPadegFS("Ким Саша", false, 1, buffer, length), int(Padeg::Ok));
    QCOMPARE(buffer, QString("Ким Саша"));
    // On success the length is that of the result, 8 characters here, and no longer the 30
    // offered.
    QCOMPARE(length, 8);
    length = 30;
    // The flag overrides any doubt about Саша, a name for both sexes. With true the surname
    // becomes Киму, with false below it stays Ким.
    Padeg::GetFIOPadegFS("Ким Саша", true, 3, buffer, length);
    QCOMPARE(buffer, QString("Киму Саше"));
    length = 30;
    Padeg::GetFIOPadegFS("Ким Саша", false, 3, buffer, length);
    QCOMPARE(buffer, QString("Ким Саше"));
}

void TestDeclension::bufferTooSmallIsReportedNotTruncated()
{
    // Each part of a long compound surname grows by a letter.
    const QString name = "Петров-Иванов-Сидоров-Козлов-Волков-Орлов-Попов-Быков-Гусев-Зуев-Лосев Иван";
    QString buffer;
    // The name has 75 characters, so 85 are offered. In the instrumental eleven surname parts gain
    // -ым and Иван becomes Иваном, which makes 99.
    int length = name.size() + 10;
    QCOMPARE(Padeg::GetFIOPadegFS(name, true, 5, buffer, length), int(Padeg::BufferTooSmall));
    QVERIFY(buffer.isEmpty());
    // On this failure the length is not zeroed, as it is for a bad case number, but tells how much
    // room is needed.
    QVERIFY(length > name.size() + 10);
    // The reported length is passed straight back, so it must be enough for the second try. This
    // is how a caller is meant to recover.
    QCOMPARE(Padeg::GetFIOPadegFS(name, true, 5, buffer, length), int(Padeg::Ok));
    // The end of the text is checked because that is the part a truncated result would lose.
    QVERIFY(buffer.endsWith("-Лосевым Иваном"));
}

void TestDeclension::damagedRuleFileIsRejected()
{
    QString error;
    // Text that is not JSON gives no rules but an error message, so a bad file cannot pass for an
    // empty set of rules.
    QVERIFY(!DeclensionRules::fromJson({"{ not json"}, &error));
    QVERIFY(!error.isEmpty());
    // Emptied so that the next check sees the message of its own call.
    error.clear();
    // A rule carries five mods, one for each case from 2 to 6, since case 1 is the name itself.
    // This one has a single entry.
    QVERIFY(!DeclensionRules::fromJson({R"({"lastname":{"suffixes":[{"gender":"male","test":["ов"],"mods":["а"]}]}})"}, &error));
    QVERIFY(error.contains("five mods"));
    // The five mods are right this time, so the unknown gender is the one thing left to object to.
    QVERIFY(!DeclensionRules::fromJson({R"({"lastname":{"suffixes":[{"gender":"x","test":["ов"],"mods":[".",".",".",".","."]}]}})"}, &error));
    QVERIFY(error.contains("gender"));
}

// Rule files are given in order of precedence, the first ahead of the later ones. That order holds
// within exceptions and within suffixes, while exceptions of any file come before suffixes.
void TestDeclension::overridesComeAheadOfBase()
{
    // An exception matches a whole word, a suffix the end of one. In mods "." leaves the word as
    // it is, and a leading "-" takes off one letter before the ending is added.
    const QByteArray base = R"({"firstname":{"exceptions":[{"gender":"androgynous","test":["ия"],"mods":[".",".",".",".","."]}],
                                "suffixes":[{"gender":"androgynous","test":["а"],"mods":["-ы","-е","-у","-ой","-е"]}]}})";
    // The ending "-ё" is one the base does not have, so a result with it proves which file
    // supplied the rule.
    const QByteArray ours = R"({"firstname":{"suffixes":[{"gender":"androgynous","test":["ия"],"mods":["-и","-и","-ю","-ей","-и"]},
                                                          {"gender":"androgynous","test":["на"],"mods":["-ы","-ё","-у","-ой","-е"]}]}})";
    // Our file stands first in the list; with the two swapped, Анна would match the base's "а"
    // first.
    const std::optional<DeclensionRules> rules = DeclensionRules::fromJson({ours, base});
    // Must come before the dereference below, as fromJson gives an empty optional when a file is
    // rejected.
    QVERIFY(rules);
    const NameDecliner decliner(*rules);
    // A whole-word exception of the base still wins over our suffix; our suffix wins over the base's.
    QCOMPARE(decliner.declineWord("Ия", NamePart::FirstName, 3, Sex::Unknown), QString("Ия"));
    // Our "ия" matches, and the second entry of its mods serves case 3: "-и" turns Мария into
    // Марии. The base's exception does not apply, since Мария is not the whole word "ия".
    QCOMPARE(decliner.declineWord("Мария", NamePart::FirstName, 3, Sex::Unknown), QString("Марии"));
    // Both our "на" and the base's "а" fit the end of Анна. Ours gives Аннё, the base would have
    // given Анне.
    QCOMPARE(decliner.declineWord("Анна", NamePart::FirstName, 3, Sex::Unknown), QString("Аннё"));
    // None of our suffixes fits Ольга, so the base's "а" is used and "-е" gives Ольге. An override
    // file adds to the base and does not replace it.
    QCOMPARE(decliner.declineWord("Ольга", NamePart::FirstName, 3, Sex::Unknown), QString("Ольге"));
}

QTEST_GUILESS_MAIN(TestDeclension)
#include "test_declension.moc"
