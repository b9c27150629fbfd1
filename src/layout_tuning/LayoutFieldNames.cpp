/*
 * Turns the text of a layout field into words a person can read. printedName walks the bracketed
 * expressions of the text, has describeName put each into words, and copies the literal text
 * between them unchanged. describeName looks the name up in a fixed table and falls back to the
 * name itself. The result is for display: several names share one description, so the field text
 * cannot be recovered from it and callers must keep it separately.
 */
#include "layout_tuning/LayoutFieldNames.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace LayoutFieldNames {

QString describeName(const QString &name)
{
    // Built once, on the first call. Keys match exactly, letter case included, so a name spelled
    // in another case goes to the fallback below.
    static const QHash<QString, QString> names{
        {QStringLiteral("vuz_full_name"), QStringLiteral("Наименование учебного заведения")},
        {QStringLiteral("Учебное_заведение"), QStringLiteral("Наименование учебного заведения")},
        {QStringLiteral("vuz_full_name_english"), QStringLiteral("Наименование учебного заведения на иностранном языке")},
        {QStringLiteral("местоположение_уз"), QStringLiteral("Местонахождение учебного заведения")},
        {QStringLiteral("ФИО_директора"), QStringLiteral("ФИО руководителя")},
        {QStringLiteral("ФИО_декана"), QStringLiteral("ФИО декана")},
        {QStringLiteral("ФИО_секретаря"), QStringLiteral("ФИО секретаря")},
        {QStringLiteral("ФИО_председателя_ГАК"), QStringLiteral("ФИО председателя ГЭК")},
        {QStringLiteral("ФИО"), QStringLiteral("Фамилия, имя, отчество")},
        {QStringLiteral("ФИО_Дательный"), QStringLiteral("Фамилия, имя, отчество (кому)")},
        {QStringLiteral("Фамилия_Именительный"), QStringLiteral("Фамилия")},
        {QStringLiteral("Имя_Именительный"), QStringLiteral("Имя")},
        {QStringLiteral("Отчество_Именительный"), QStringLiteral("Отчество")},
        {QStringLiteral("Диплом_рег_номер"), QStringLiteral("Регистрационный номер")},
        {QStringLiteral("Диплом_номер"), QStringLiteral("Серия и номер диплома")},
        {QStringLiteral("Дата_выдачи"), QStringLiteral("Дата выдачи")},
        {QStringLiteral("Дата_решения"), QStringLiteral("Дата решения ГЭК")},
        {QStringLiteral("Номер_протокола"), QStringLiteral("Номер протокола ГЭК")},
        {QStringLiteral("Дубликат"), QStringLiteral("Отметка «Дубликат»")},
        {QStringLiteral("Квалификация"), QStringLiteral("Квалификация")},
        {QStringLiteral("Специальность"), QStringLiteral("Специальность")},
        {QStringLiteral("Специальность_с_кодом"), QStringLiteral("Код и наименование специальности")},
        {QStringLiteral("Специализация"), QStringLiteral("Специализация")},
        {QStringLiteral("Дата_рождения"), QStringLiteral("Дата рождения")},
        {QStringLiteral("Место_рождения"), QStringLiteral("Место рождения")},
        {QStringLiteral("Документ_пред_обр"), QStringLiteral("Документ о предыдущем образовании")},
        {QStringLiteral("Пред_обр_год"), QStringLiteral("Год документа о предыдущем образовании")},
        {QStringLiteral("срок_обуч"), QStringLiteral("Нормативный срок обучения")},
        {QStringLiteral("Выпускная_работа"), QStringLiteral("Тема выпускной квалификационной работы")},
        {QStringLiteral("ВКР_оценка"), QStringLiteral("Оценка выпускной квалификационной работы")},
        {QStringLiteral("ГАК_Оценка"), QStringLiteral("Оценка государственного экзамена")},
        {QStringLiteral("Год_окончания"), QStringLiteral("Год окончания")},
        {QStringLiteral("Вступительные_испытания"), QStringLiteral("Вступительные испытания")},
        {QStringLiteral("QR_код"), QStringLiteral("QR-код")},
        {QStringLiteral("Page#"), QStringLiteral("Номер страницы")},
        {QStringLiteral("Line#"), QStringLiteral("Номер по порядку")},
        {QStringLiteral("first_line_number + <Line#> - 1"), QStringLiteral("Номер по порядку")},
    };
    const auto it = names.constFind(name);
    if (it != names.constEnd())
        return *it;
    // Fallback for a name outside the table: "Форма_обучения" becomes "Форма обучения". Letter
    // case is kept, and an empty name stays empty.
    QString words = name;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    return words.trimmed();
}

QString printedName(const QString &fieldText, bool qrCode)
{
    // The group excludes both brackets, so of nested pairs the innermost matches: in "[a[b]c]"
    // that is "[b]", while "[a" and "c]" stay literal text.
    static const QRegularExpression bracket(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    QString words;
    QStringList described;
    qsizetype from = 0;
    for (auto m = bracket.globalMatch(fieldText); m.hasNext();) {
        const QRegularExpressionMatch b = m.next();
        // Copies the literal text since the previous bracket. For "Протокол № [Номер_протокола]"
        // the bracket starts at 11, so the 11 characters before it are taken and the result is
        // "Протокол № «Номер протокола ГЭК»".
        words += fieldText.mid(from, b.capturedStart() - from);
        // [Student."ФИО"] prints the field "ФИО"; [Дата_выдачи] the variable itself.
        const QRegularExpressionMatch field = quoted.match(b.captured(1));
        // Only the first quoted part of an expression counts. Without quotes the whole expression
        // is the name, which is why the table can hold a computed one such as the line number
        // formula.
        const QString name = describeName(field.hasMatch() ? field.captured(1) : b.captured(1).trimmed());
        described << name;
        words += QStringLiteral("«%1»").arg(name);
        from = b.capturedEnd();
    }
    // Text after the last bracket. Without brackets "from" is still 0, so the whole text is taken.
    const QString rest = fieldText.mid(from);
    words += rest;
    QString result;
    // A field that prints one value alone is named by that value.
    if (described.size() == 1 && words.trimmed() == QStringLiteral("«%1»").arg(described.first()))
        result = described.first();
    else
        result = words.simplified();
    // A field whose description is already "QR-код" is not prefixed, which avoids "QR-код:
    // QR-код".
    if (qrCode)
        return result == QStringLiteral("QR-код") ? result : QStringLiteral("QR-код: %1").arg(result);
    return result;
}

} // namespace LayoutFieldNames
