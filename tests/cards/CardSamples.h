/*
 * Supplies the card data that the card tests save, load and compare, as settings entries from card
 * key to text. `fullCard` fills each student field through `sampleValue`, then adds six lists,
 * each as a count entry plus cells keyed by prefix, row and column. The variant number selects one
 * of two value sets, so a test can overwrite one card with the other and see which one survived.
 */
#pragma once

#include "ScratchJournal.h"
#include "cards/CardKeys.h"
#include "core/TSettings.h"

// Cards and journals shared by the card tests.
namespace CardSamples {

// A value for every student field, distinct per field, in the form the field expects.
inline QString sampleValue(const CardKeys::StudentField &f, int variant = 0)
{
    using F = CardKeys::FieldForm;
    const QString key = QString::fromLatin1(f.key);
    switch (f.form) {
    case F::Date: return variant ? QStringLiteral("02.03.1991") : QStringLiteral("25.06.2011");
    case F::Digits: return variant ? QStringLiteral("1999") : QStringLiteral("2007");
    case F::Position: return variant ? QStringLiteral("1") : QStringLiteral("2");
    case F::Flag: return variant ? QStringLiteral("0") : QStringLiteral("1");
    case F::Sex: return variant ? QStringLiteral("М") : QStringLiteral("Ж");
    // The variant is ignored here, so a memo field cannot tell the two cards apart. The line
    // break, quotes and apostrophe have to survive storage unchanged.
    case F::Memo: return key + QStringLiteral(" строка 1\nстрока 2 «в кавычках» и 'апостроф'");
    case F::Text:
        // Variant 0 carries double quotes and an apostrophe, which would break SQL put together
        // from raw text.
        if (key == QLatin1String("FIOEdit"))
            return variant ? QStringLiteral("Петров Пётр Петрович") : QStringLiteral("Иванова \"Анна\" О'Нил");
        // These two have the Text form but get whole numbers, where the fallback below would give
        // them words.
        if (key == QLatin1String("AllProgrammEdit") || key == QLatin1String("AllProgrammAudEdit"))
            return variant ? QStringLiteral("12") : QStringLiteral("199");
        return key + (variant ? QStringLiteral(" другой") : QStringLiteral(" № 5 # 7"));
    }
    // Reached only when the form matches no case; gives an empty string.
    return {};
}

// A card as the editor writes it: every student field and all six lists.
inline TSettings fullCard(int variant = 0)
{
    using namespace CardKeys;
    TSettings card;
    for (const StudentField &f : studentFields())
        card.SetValue(QString::fromLatin1(f.key), sampleValue(f, variant));
    // Marks the names of variant 1. Hours, units and marks are the same in both variants, so
    // compare names or student fields to tell the cards apart.
    const QString v = variant ? QStringLiteral(" (Б)") : QString();
    // Each count has to match the rows written after it: 2 here goes with Kurs_1_x and Kurs_2_x.
    card.SetValue(kursCount, "2");
    card.SetValue("Kurs_1_1", "Курсовая по экономике" + v);
    card.SetValue("Kurs_1_2", "4");
    card.SetValue("Kurs_2_1", "Курсовая по праву" + v);
    card.SetValue("Kurs_2_2", "5");
    card.SetValue(gosCount, "1");
    card.SetValue("Gos_1_1", "Государственный экзамен" + v);
    card.SetValue("Gos_1_2", "3");
    card.SetValue(discCount, "2");
    card.SetValue("Disc_1_1", "Математика" + v);
    card.SetValue("Disc_1_2", "2,5");
    card.SetValue("Disc_1_3", "90");
    card.SetValue("Disc_1_4", "36");
    card.SetValue("Disc_1_5", "5");
    card.SetValue("Disc_2_1", "Физика" + v);
    card.SetValue("Disc_2_2", "3");
    card.SetValue("Disc_2_3", "108");
    card.SetValue("Disc_2_4", "54");
    card.SetValue("Disc_2_5", "6");
    card.SetValue(facDiscCount, "1");
    card.SetValue("FacDisc_1_1", "Логика" + v);
    card.SetValue("FacDisc_1_2", "1,5");
    card.SetValue("FacDisc_1_3", "54");
    card.SetValue("FacDisc_1_4", "18");
    card.SetValue("FacDisc_1_5", "6");
    card.SetValue(practCount, "1");
    card.SetValue("Pract_1_1", "Производственная" + v);
    card.SetValue("Pract_1_2", "6");
    card.SetValue("Pract_1_3", "1,5");
    card.SetValue("Pract_1_4", "4");
    card.SetValue(primCount, "2");
    card.SetValue("Prim_1_1", "Первое примечание" + v);
    card.SetValue("Prim_2_1", "Второе; с \"кавычками\"");
    return card;
}

} // namespace CardSamples
