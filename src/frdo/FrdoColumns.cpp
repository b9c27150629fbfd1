#include "frdo/FrdoColumns.h"

#include "journal/FrdoStore.h"

#include <QHash>

namespace FrdoColumns {

namespace {

QList<FrdoColumnInfo> build()
{
    using C = FrdoColumn;
    using namespace FrdoStore;
    auto s = [](const char *text) { return QString::fromUtf8(text); };
    return {
        {C::DocName, s("Название документа"), {s("Наименование документа")}, defDocNameKey},
        {C::DocKind, s("Вид документа"), {}, "ExcellentCB"},
        {C::Status, s("Статус документа"), {s("Статус")}, "DublicatCB"},
        {C::LossConfirmed, s("Подтверждение утраты"), {}, duplicateReasonKey},
        {C::ExchangeConfirmed, s("Подтверждение обмена"), {}, duplicateReasonKey},
        {C::DestructionConfirmed, s("Подтверждение уничтожения"), {}, duplicateReasonKey},
        {C::Level, s("Уровень образования"), {}, defLevelKey},
        {C::Series, s("Серия документа"), {s("Серия")}, "DiplomSNEdit"},
        {C::Number, s("Номер документа"), {s("Номер")}, "DiplomSNEdit"},
        {C::IssueDate, s("Дата выдачи"), {s("Дата выдачи документа")}, "VidDateEdit"},
        {C::RegNumber, s("Регистрационный номер"), {s("Регистрационный №"), s("Регистрационный N"),
                                                    s("Рег. номер")}, "DiplomRegNumEdit"},
        {C::SpecCode, s("Код специальности, направления подготовки"),
         {s("Код специальности"), s("Код специальности/профессии"), s("Код профессии, специальности")}, "SpecKodEdit"},
        {C::SpecName, s("Наименование специальности, направления подготовки"),
         {s("Наименование специальности"), s("Специальность"), s("Наименование специальности/профессии"),
          s("Наименование профессии, специальности")}, "SpecialnostEdit"},
        {C::Qualification, s("Наименование квалификации"), {s("Квалификация")}, "KvalifyEdit"},
        {C::AdmissionYear, s("Год поступления"), {}, "UzInYear"},
        {C::GraduationYear, s("Год окончания"), {s("Год завершения")}, "UzEndYear"},
        {C::StudyLength, s("Срок обучения, лет"), {s("Срок обучения"), s("Нормативный срок обучения")}, "SrokEdit"},
        {C::Surname, s("Фамилия получателя"), {s("Фамилия")}, "FIOEdit"},
        {C::FirstName, s("Имя получателя"), {s("Имя")}, "FIOEdit"},
        {C::Patronymic, s("Отчество получателя"), {s("Отчество")}, "FIOEdit"},
        {C::BirthDate, s("Дата рождения получателя"), {s("Дата рождения")}, "BirthDayEdit"},
        {C::Sex, s("Пол получателя"), {s("Пол")}, "SexBox"},
        {C::Snils, s("СНИЛС"), {s("СНИЛС получателя")}, snilsKey},
        {C::StudyForm, s("Форма обучения"), {s("Форма получения образования")}, studyFormKey},
        {C::Finance, s("Источник финансирования обучения"), {s("Источник финансирования")}, financeKey},
        {C::Citizenship, s("Гражданство получателя (код страны по ОКСМ)"),
         {s("Гражданство получателя"), s("Гражданство"), s("Гражданство (код ОКСМ)"), s("Код страны по ОКСМ")},
         oksmKey},
        {C::OrigName, s("Наименование документа об образовании (оригинала)"),
         {s("Наименование документа (оригинала)"), s("Название документа (оригинала)")}, origNameKey},
        {C::OrigSeries, s("Серия (оригинала)"), {s("Серия документа (оригинала)")}, origSeriesKey},
        {C::OrigNumber, s("Номер (оригинала)"), {s("Номер документа (оригинала)")}, origNumberKey},
        {C::OrigRegNumber, s("Регистрационный N (оригинала)"),
         {s("Регистрационный номер (оригинала)"), s("Регистрационный № (оригинала)")}, origRegNumKey},
        {C::OrigIssueDate, s("Дата выдачи (оригинала)"), {s("Дата выдачи документа (оригинала)")}, origDateKey},
        {C::OrigSurname, s("Фамилия получателя (оригинала)"), {s("Фамилия (оригинала)")}, origSurnameKey},
        {C::OrigFirstName, s("Имя получателя (оригинала)"), {s("Имя (оригинала)")}, origFirstNameKey},
        {C::OrigPatronymic, s("Отчество получателя (оригинала)"), {s("Отчество (оригинала)")}, origPatronymicKey},
    };
}

} // namespace

const QList<FrdoColumnInfo> &all()
{
    static const QList<FrdoColumnInfo> columns = build();
    return columns;
}

const FrdoColumnInfo &info(FrdoColumn id)
{
    for (const FrdoColumnInfo &c : all())
        if (c.id == id)
            return c;
    return all().first();
}

QString normalized(const QString &header)
{
    QString text;
    text.reserve(header.size());
    for (QChar c : header) {
        if (c.isSpace())
            continue;
        c = c.toLower();
        text += c == u'ё' ? u'е' : c;
    }
    return text;
}

std::optional<FrdoColumn> recognise(const QString &header)
{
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
