/*
 * Maps document numbers to base names and layout paths, and sorts the numbers into groups:
 * offered, printed per graduate, shipped with a factory layout. The names come from one table
 * indexed by number, and both the offered list and the paths take them from DocumentName(). The
 * path functions without a folder argument read the user data folder on each call and hand over to
 * those that take one.
 */
#include "printing/DocumentKinds.h"

#include "core/UserDataFolder.h"

namespace DocumentKinds {

namespace {
// Position is meaning here: the entry at index i belongs to document number i - 1. An entry put in
// the middle would shift every later number to another name, and with it to another layout file.
const char *const names[] = {
    "Корректор",
    "Титул аттестата",
    "Академическая справка нового образца",
    "Академическая справка старого образца",
    "Диплом НПО нового образца",
    "Диплом НПО старого образца",
    "Диплом ФГОС ВПО",
    "Диплом СПО старого образца",
    "Приложение к диплому НПО нового образца",
    "Приложение к диплому НПО старого образца",
    "Приложение к диплому ФГОС ВПО (лицевая сторона)",
    "Приложение к диплому СПО старого образца",
    "Приложение к свидетельству об уровне квалификации нового образца",
    "Приложение к свидетельству об уровне квалификации старого образца",
    "Приложение к диплому ВПО (оборотная сторона)",
    "Приложение к диплому ФГОС ВПО (оборотная сторона)",
    "Список дисциплин старого образца",
    "Свидетельство об уровне квалификации нового образца",
    "Свидетельство об окончании коррекционного класса",
    "Свидетельство об окончании коррекционной школы",
    "Контрольный черновик",
    "Книга регистрации",
    "Список выпускников",
    "Диплом о среднем профессиональном образовании (образец 2023 года)",
    "Приложение к диплому о среднем профессиональном образовании (образец 2023 года)",
};
// Stops the build when the table and the number range differ in length; it cannot notice entries
// in the wrong order.
static_assert(sizeof(names) / sizeof(names[0]) == LastNumber - FirstNumber + 1);
} // namespace

bool isValid(int number)
{
    return number >= FirstNumber && number <= LastNumber;
}

QString DocumentName(int number)
{
    // The numbers start at -1, hence the shift by one: Diploma, 5, reads names[6]. The range check
    // has to come first, as it keeps the index inside the table.
    return isValid(number) ? QString::fromUtf8(names[number + 1]) : QString();
}

const QList<OfferedKind> &offeredKinds()
{
    // Listed under the names the "Печать" menu gives them.
    static const QList<OfferedKind> kinds{
        {Diploma, DocumentName(Diploma)},
        {SupplementFront, DocumentName(SupplementFront)},
        {SupplementBack, DocumentName(SupplementBack)},
        {SupplementBackFgos, DocumentName(SupplementBackFgos)},
        {SpoDiploma2023, DocumentName(SpoDiploma2023)},
        {SpoSupplement2023, DocumentName(SpoSupplement2023)},
        {CheckDraft, DocumentName(CheckDraft)},
    };
    return kinds;
}

bool isOffered(int number)
{
    for (const OfferedKind &k : offeredKinds())
        if (k.number == number)
            return true;
    return false;
}

bool isPerGraduate(int number)
{
    // Leaves out -1, 0, 17, 18, 20 and 21, and any number out of range. A new per-graduate kind
    // has to be added here by hand, as being offered does not bring it in.
    return (number >= 1 && number <= 16) || number == CheckDraft || number == SpoDiploma2023 ||
           number == SpoSupplement2023;
}

QList<int> factoryKinds()
{
    QList<int> kinds;
    // Built from the offered kinds, so a kind added there also counts as having a factory layout.
    for (const OfferedKind &k : offeredKinds())
        kinds << k.number;
    kinds << RegisterBook << GraduateList;
    return kinds;
}

QString LayoutPath(const QString &userDataFolder, int number)
{
    // Makes no range check of its own: a number outside the range is passed on as an empty base
    // name.
    return UserDataFolder::layoutPath(userDataFolder, DocumentName(number));
}

QString FactoryLayoutPath(const QString &userDataFolder, int number)
{
    return UserDataFolder::factoryLayoutPath(userDataFolder, DocumentName(number));
}

QString LayoutPath(int number)
{
    return LayoutPath(UserDataFolder::read(), number);
}

QString FactoryLayoutPath(int number)
{
    return FactoryLayoutPath(UserDataFolder::read(), number);
}

} // namespace DocumentKinds
