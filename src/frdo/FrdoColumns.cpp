/*
 * Holds the table of the register's columns and answers questions about it. The table is built
 * once on first use, in the order of the sheet, and each column's letter is worked out from its
 * place. info() finds a column by using its enum value as an index, so the order of the rows and
 * of FrdoColumn must agree. In the other direction, recognise() maps a header text to its column
 * through a hash of normalized headers, built from the same table.
 */
#include "frdo/FrdoColumns.h"

#include "journal/FrdoStore.h"

#include <QHash>

namespace FrdoColumns {

namespace {

// A new column must be inserted at the same place here and in FrdoColumn. A row out of step would
// hand one column the rules of another, and every later letter would shift as well.
QList<FrdoColumnInfo> build()
{
    using C = FrdoColumn;
    using N = FrdoNeed;
    using F = FrdoForm;
    using namespace FrdoStore;
    auto s = [](const char *text) { return QString::fromUtf8(text); };
    // Each row gives the id, a letter left empty until the loop below, the header, other accepted
    // headers, the card key, the need, the form, the longest length (0 for no limit) and the name
    // of the value list. A card key can serve several columns: surname, first name and patronymic
    // all share "FIOEdit", so a key does not identify a column. The list name matters only for the
    // List form and must match the name the template uses.
    QList<FrdoColumnInfo> columns = {
        {C::DocName, {}, s("Наименование документа"), {s("Название документа")}, defDocNameKey, N::Always, F::DocName, 20, {}},
        {C::DocKind, {}, s("Вид документа"), {}, defDocKindKey, N::Always, F::List, 0, s("спВиды")},
        {C::Status, {}, s("Статус документа"), {s("Статус")}, "DublicatCB", N::Always, F::List, 0, s("спСтатусыДокумента")},
        {C::LossConfirmed, {}, s("Подтверждение утраты"), {}, duplicateReasonKey, N::Always, F::List, 0, s("спПодтверждение")},
        {C::ExchangeConfirmed, {}, s("Подтверждение обмена"), {}, duplicateReasonKey, N::Always, F::List, 0, s("спПодтверждение")},
        {C::DestructionConfirmed, {}, s("Подтверждение уничтожения"), {}, duplicateReasonKey, N::Always, F::List, 0,
         s("спПодтверждение")},
        {C::Level, {}, s("Уровень образования"), {}, levelKey, N::Always, F::List, 0, s("СпУровниОбразования")},
        {C::Series, {}, s("Серия документа"), {s("Серия")}, "DiplomSNEdit", N::UnlessCertificate, F::Series, 20, {}},
        {C::Number, {}, s("Номер документа"), {s("Номер")}, "DiplomSNEdit", N::UnlessCertificate, F::Digits, 30, {}},
        {C::IssueDate, {}, s("Дата выдачи"), {s("Дата выдачи документа")}, "VidDateEdit", N::Always, F::Date, 0, {}},
        {C::RegNumber, {}, s("Регистрационный номер"), {s("Регистрационный №"), s("Регистрационный N"), s("Рег. номер")},
         "DiplomRegNumEdit", N::Always, F::RegNumber, 30, {}},
        {C::SpecCode, {}, s("Код профессии, специальности"),
         {s("Код специальности"), s("Код специальности/профессии"), s("Код специальности, направления подготовки")},
         "SpecKodEdit", N::Always, F::List, 0, s("списокКодов")},
        {C::SpecName, {}, s("Наименование профессии, специальности"),
         {s("Наименование специальности"), s("Специальность"), s("Наименование специальности/профессии"),
          s("Наименование специальности, направления подготовки")},
         "SpecialnostEdit", N::Always, F::Title, 255, {}},
        {C::Qualification, {}, s("Наименование квалификации"), {s("Квалификация")}, "KvalifyEdit", N::Always, F::Title,
         255, {}},
        {C::Programme, {}, s("Наименование образовательной программы"), {s("Образовательная программа")}, programmeKey,
         N::Always, F::Title, 255, {}},
        {C::AdmissionYear, {}, s("Год поступления"), {}, "UzInYear", N::Always, F::Year, 0, {}},
        {C::GraduationYear, {}, s("Год окончания"), {s("Год завершения")}, "UzEndYear", N::Always, F::Year, 0, {}},
        {C::StudyLength, {}, s("Срок обучения, лет"), {s("Срок обучения"), s("Нормативный срок обучения")}, "UzEndYear",
         N::Always, F::Length, 0, {}},
        {C::Surname, {}, s("Фамилия получателя"), {s("Фамилия")}, "FIOEdit", N::Always, F::PersonName, 50, {}},
        {C::FirstName, {}, s("Имя получателя"), {s("Имя")}, "FIOEdit", N::Always, F::PersonName, 50, {}},
        {C::Patronymic, {}, s("Отчество получателя"), {s("Отчество")}, "FIOEdit", N::Always, F::PersonName, 50, {}},
        {C::BirthDate, {}, s("Дата рождения получателя"), {s("Дата рождения")}, "BirthDayEdit", N::Always, F::Date, 0, {}},
        {C::Sex, {}, s("Пол получателя"), {s("Пол")}, "SexBox", N::Always, F::List, 0, s("спПол")},
        {C::Snils, {}, s("СНИЛС"), {s("СНИЛС получателя")}, snilsKey, N::Snils, F::Snils, 0, {}},
        {C::Citizenship, {}, s("Гражданство получателя (код страны по ОКСМ)"),
         {s("Гражданство получателя"), s("Гражданство"), s("Гражданство (код ОКСМ)"), s("Код страны по ОКСМ")}, oksmKey,
         N::From2021, F::List, 0, s("ИН")},
        {C::StudyForm, {}, s("Форма обучения"), {}, studyFormKey, N::From2021, F::List, 0, s("ФОРМА")},
        {C::EducationForm, {}, s("Форма получения образования на момент прекращения образовательных отношений"),
         {s("Форма получения образования")}, educationFormKey, N::From2021, F::List, 0, s("ОТ")},
        {C::Finance, {}, s("Источник финансирования обучения"), {s("Источник финансирования")}, financeKey,
         N::From2021, F::List, 0, s("ФИН")},
        {C::TargetContract, {}, s("Наличие договора о целевом обучении"), {}, contractKey, N::Always, F::List, 0,
         s("дог")},
        {C::ContractNumber, {}, s("Номер  договора о целевом обучении"), {}, contractNumberKey, N::Contract,
         F::ContractNumber, 30, {}},
        {C::ContractDate, {}, s("Дата заключения договора о целевом обучении"), {}, contractDateKey, N::Contract,
         F::Date, 0, {}},
        {C::ContractOrg, {}, s("Наименование организации с которой заключён договор о целевом обучении"), {},
         contractOrgKey, N::Contract, F::Free, 200, {}},
        {C::ContractOgrn, {}, s("ОГРН организации с которой заключён договор о целевом обучении"), {},
         contractOgrnKey, N::Contract, F::Ogrn, 0, {}},
        {C::ContractKpp, {}, s("КПП организации с которой заключён договор о целевом обучении"), {}, contractKppKey,
         N::Contract, F::Kpp, 0, {}},
        {C::Employer, {}, s("Наименование организации работодателя"), {}, employerKey, N::Contract, F::Free, 200, {}},
        {C::EmployerOgrn, {}, s("ОГРН организации работодателя"), {}, employerOgrnKey, N::Contract, F::Ogrn, 0, {}},
        {C::EmployerKpp, {}, s("КПП организации работодателя"), {}, employerKppKey, N::Contract, F::Kpp, 0, {}},
        {C::EmployerRegion, {}, s("Субъект федерации в котором расположена организация работодатель"), {},
         employerRegionKey, N::Contract, F::List, 0, s("Рег")},
        {C::OrigName, {}, s("Наименование документа об образовании (оригинала)"),
         {s("Наименование документа (оригинала)"), s("Название документа (оригинала)")}, origNameKey, N::Duplicate,
         F::Free, 100, {}},
        {C::OrigSeries, {}, s("Серия (оригинала)"), {s("Серия документа (оригинала)")}, origSeriesKey, N::Duplicate,
         F::Series, 20, {}},
        {C::OrigNumber, {}, s("Номер (оригинала)"), {s("Номер документа (оригинала)")}, origNumberKey, N::Duplicate,
         F::Digits, 20, {}},
        {C::OrigRegNumber, {}, s("Регистрационный N (оригинала)"),
         {s("Регистрационный номер (оригинала)"), s("Регистрационный № (оригинала)")}, origRegNumKey, N::Duplicate,
         F::RegNumber, 50, {}},
        {C::OrigIssueDate, {}, s("Дата выдачи (оригинала)"), {s("Дата выдачи документа (оригинала)")}, origDateKey,
         N::Duplicate, F::Date, 0, {}},
        {C::OrigSurname, {}, s("Фамилия получателя (оригинала)"), {s("Фамилия (оригинала)")}, origSurnameKey,
         N::Duplicate, F::PersonName, 50, {}},
        {C::OrigFirstName, {}, s("Имя получателя (оригинала)"), {s("Имя (оригинала)")}, origFirstNameKey,
         N::Duplicate, F::PersonName, 50, {}},
        {C::OrigPatronymic, {}, s("Отчество получателя (оригинала)"), {s("Отчество (оригинала)")},
         origPatronymicKey, N::Duplicate, F::PersonName, 50, {}},
    };
    // letters() counts from 1 while the list counts from 0, hence the added one. The profession
    // code at index 11 becomes L, and the last row at index 45 becomes AT.
    for (int i = 0; i < columns.size(); ++i)
        columns[i].letter = letters(i + 1);
    return columns;
}

} // namespace

// The list is created on the first call and lives until the program ends, so references to its
// entries may be kept. Building it inside the function also avoids depending on the order in which
// static objects of different sources are set up.
const QList<FrdoColumnInfo> &all()
{
    static const QList<FrdoColumnInfo> columns = build();
    return columns;
}

// A direct index without a search or a check of the id stored in the row. The id must be a real
// column, since at() requires an index inside the list.
const FrdoColumnInfo &info(FrdoColumn id)
{
    return all().at(int(id));
}

// Counts as spreadsheets do, where no letter stands for zero; that is why 1 is taken off before
// both the remainder and the division. For 28 the remainder of 27 gives B, then 27 / 26 leaves 1,
// which gives A in front: AB. 26 gives Z and stops, 52 gives AZ. Zero or a negative index gives an
// empty text.
QString letters(int index)
{
    QString text;
    for (int n = index; n > 0; n = (n - 1) / 26)
        text.prepend(QChar(u'A' + (n - 1) % 26));
    return text;
}

// Makes headers comparable that differ only in blanks, line breaks, letter case or ё against е.
// Both the table's texts and the header looked up must go through it, or they would never meet.
// Punctuation and signs stay, which is why variants with № and N are listed separately in the
// table.
QString normalized(const QString &header)
{
    QString text;
    text.reserve(header.size());
    for (QChar c : header) {
        // Blanks are dropped altogether and not folded into one, so a header wrapped over two
        // lines or typed with a double space still matches.
        if (c.isSpace())
            continue;
        // Lowering comes first, so that a capital Ё is also turned into е by the next step.
        c = c.toLower();
        text += c == u'ё' ? u'е' : c;
    }
    return text;
}

// Matches the whole header and never a part of it: a header with an added word or asterisk is not
// recognised and gives an empty result, which the caller must handle.
std::optional<FrdoColumn> recognise(const QString &header)
{
    // Built once from all(), with the main header and the other headers of each column as equal
    // keys. insert() replaces an existing entry, so if two columns shared a normalized text, the
    // later column would win; a new alternative header must therefore be unique across the table.
    static const QHash<QString, FrdoColumn> byText = [] {
        QHash<QString, FrdoColumn> map;
        for (const FrdoColumnInfo &c : all()) {
            map.insert(normalized(c.header), c.id);
            for (const QString &h : c.otherHeaders)
                map.insert(normalized(h), c.id);
        }
        return map;
    }();
    const auto it = byText.constFind(normalized(header));
    if (it == byText.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace FrdoColumns
