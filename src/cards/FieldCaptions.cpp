/*
 * Translates card keys and list count keys into the words the card editor shows. caption() tries
 * its own table of ambiguous fields before the general field list, while listCaption() builds on
 * listTab(). Keys that are not found come back unchanged, so a message built from them still names
 * something.
 */
#include "cards/FieldCaptions.h"

#include "cards/CardKeys.h"

#include <QHash>

namespace FieldCaptions {

QString caption(const QString &cardKey)
{
    static const QHash<QString, QString> ambiguous = {
        {QStringLiteral("vkrballedit"), QStringLiteral("Выпускная работа: оценка")},
        {QStringLiteral("gakballedit"), QStringLiteral("Междисц. ГЭК: оценка")},
        {QStringLiteral("dyearedit"), QStringLiteral("Документ: год")},
        {QStringLiteral("uzendyear"), QStringLiteral("Завершил(а): год")},
        {QStringLiteral("uzinyear"), QStringLiteral("Поступил(а) в: год")},
        {QStringLiteral("docnedit"), QStringLiteral("Документ: номер")},
        {QStringLiteral("docsedit"), QStringLiteral("Документ: серия")},
        {QStringLiteral("speckodedit"), QStringLiteral("Код специальности")},
        {QStringLiteral("specspravedit"), QStringLiteral("Специальность (справочная отметка)")},
    };
    // The table's keys are in lower case, so the key is lowered for this lookup: "VKRBallEdit"
    // finds "vkrballedit". A new table entry must be written in lower case too.
    const auto it = ambiguous.constFind(cardKey.toLower());
    if (it != ambiguous.constEnd())
        return *it;
    const CardKeys::StudentField *field = CardKeys::studentField(cardKey);
    if (!field)
        return cardKey;
    // Trimming comes first so that a space after the colon does not hide it; then one colon is
    // cut.
    QString text = QString::fromUtf8(field->caption).trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

QString listTab(const QString &countKey)
{
    static const QHash<QString, QString> tabs = {
        {QStringLiteral("kurscount"), QStringLiteral("Курсовые")},
        {QStringLiteral("practcount"), QStringLiteral("Практика")},
        {QStringLiteral("goscount"), QStringLiteral("Госэкзамены")},
        {QStringLiteral("disccount"), QStringLiteral("Дисциплины")},
        {QStringLiteral("facdisccount"), QStringLiteral("Факультативные дисциплины")},
        {QStringLiteral("primcount"), QStringLiteral("Примечания")},
    };
    return tabs.value(countKey.toLower(), countKey);
}

QString listCaption(const QString &countKey, int row)
{
    // Rows count from 1, so zero or a negative row names the list alone.
    if (row <= 0)
        return listTab(countKey);
    return QStringLiteral("%1, строка %2").arg(listTab(countKey)).arg(row);
}

} // namespace FieldCaptions
