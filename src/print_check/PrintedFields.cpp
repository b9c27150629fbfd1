/*
 * Works out from the bracketed names in a layout's memo texts which card fields the layout prints.
 * fieldsOfText() does the matching for one text: it collects the names, tries the lists first,
 * then the student fields, and last the journal's properties, the later steps only if the earlier
 * ones gave nothing. of() gathers the results for a whole report into a set of keys and one field
 * per object. all() fills the set from the same two tables without a layout, so a field added to a
 * table reaches both.
 */
#include "print_check/PrintedFields.h"

#include "report/Report.h"
#include "report/ReportMemo.h"

#include <QRegularExpression>

namespace {

// One student field and the names that print it. A name may stand in several entries:
// "Специальность_с_кодом" marks both SpecialnostEdit and SpecKodEdit.
struct FieldNames {
    const char *key;
    QStringList names;          // bracketed names that print the field
    QStringList prefixes;       // or names starting so (dates in parts)
};

// Student fields, in the order that picks a text object's field when it prints several.
const QList<FieldNames> &studentFieldNames()
{
    static const QList<FieldNames> table = {
        {"FIOEdit", {"ФИО", "Фамилия_Именительный", "Имя_Именительный", "Отчество_Именительный"}, {}},
        {"DFIOEdit", {"ФИО_Дательный", "Фамилия", "Имя", "Отчество"}, {}},
        {"DiplomRegNumEdit", {"Диплом_рег_номер"}, {}},
        {"DiplomSNEdit", {"Диплом_номер"}, {}},
        {"ReshDateEdit", {}, {"Дата_решения"}},
        {"VidDateEdit", {}, {"Дата_выдачи"}},
        {"BirthDayEdit", {}, {"Дата_рождения"}},
        {"SpecialnostEdit", {"Специальность", "Специальность_с_кодом"}, {}},
        {"SpecKodEdit", {"Специальность_с_кодом"}, {}},
        {"SrokEdit", {"срок_обуч"}, {}},
        {"SpecializyEdit", {"Специализация"}, {}},
        {"KvalifyEdit", {"Квалификация"}, {}},
        {"BirthPlaceEdit", {"Место_рождения"}, {}},
        {"SexBox", {"Пол"}, {}},
        {"ReshNumEdit", {"Номер_протокола"}, {}},
        {"VKRMemo", {"Выпускная_работа"}, {}},
        {"VKRBallEdit", {"vkr_mark", "ВКР_оценка", "Выпускная_работа_оценка"}, {}},
        {"GakMemo", {"ГАК"}, {}},
        {"GAKBallEdit", {"ГАК_Оценка"}, {}},
        {"DocMemo", {"Документ_пред_обр"}, {}},
        {"DYearEdit", {"Пред_обр_год", "Документ_пред_обр_год"}, {}},
        {"AllProgrammEdit", {"общая_трудоемкость_прогаммы_недель", "Общая_трудоемкость"}, {}},
        {"AllProgrammAudEdit", {"Общая_трудоемкость_аудиторных"}, {}},
    };
    return table;
}

// The ways a layout can print a list: through its data set, or through variables that need no data
// set. The volume column names count only together with the data set, because lists share them, as
// with "Зачетные_единицы".
struct ListNames {
    const char *countKey;
    QString dataSet;            // the list source
    QStringList variables;      // variables that print the whole list
    QStringList prefixes;       // numbered variables
    QStringList hourFields, creditFields, durationFields;
};

const QList<ListNames> &listNames()
{
    static const QList<ListNames> table = {
        {"DiscCount", "Дисциплины", {"Список_дисциплин"}, {"Дисциплина_"},
         {"Часов_всего", "Часов_аудиторных"}, {"Зачетные_единицы"}, {}},
        {"FacDiscCount", "Факультативные_Дисциплины", {}, {}, {"Часов_всего", "Часов_аудиторных"},
         {"Зачетные_единицы"}, {}},
        {"KursCount", "Курсовые", {"kurs_stolb", "kurs_str"}, {}, {}, {}, {}},
        {"GosCount", "Госэкзамены", {"gos_stolb", "gos_str"}, {}, {}, {}, {}},
        {"PractCount", "Практика", {"pract_stolb", "pract_str"}, {}, {}, {"Зачетные_единицы"}, {"Продолжительность"}},
    };
    return table;
}

// The names inside the brackets of a text: [Student."ФИО"] gives "Student" and "ФИО".
QSet<QString> bracketNames(const QString &text)
{
    // Neither bracket may occur inside a match, so of nested brackets only the innermost pair is
    // read: "[a [b]]" gives "b".
    static const QRegularExpression bracket(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    // Letters of any script, digits and underscores make up a name, so quotes, dots and spaces
    // split it while "Дата_выдачи_день" stays whole.
    static const QRegularExpression name(QStringLiteral("[\\p{L}\\p{N}_]+"));
    QSet<QString> names;
    for (auto b = bracket.globalMatch(text); b.hasNext();) {
        const QString inside = b.next().captured(1);
        for (auto n = name.globalMatch(inside); n.hasNext();)
            names.insert(n.next().captured());
    }
    return names;
}

// Exact names are compared whole, so "ФИО_Дательный" does not count as "ФИО", while the prefix
// "Дата_выдачи" catches "Дата_выдачи_день". One hit is enough, so the set's lack of order does not
// matter.
bool mentions(const QSet<QString> &names, const QStringList &exact, const QStringList &prefixes)
{
    for (const QString &n : names) {
        if (exact.contains(n))
            return true;
        for (const QString &p : prefixes)
            if (n.startsWith(p))
                return true;
    }
    return false;
}

bool mentionsAny(const QSet<QString> &names, const QStringList &exact)
{
    return mentions(names, exact, {});
}

} // namespace

QStringList PrintedFields::fieldsOfText(const QString &text)
{
    const QSet<QString> names = bracketNames(text);
    QStringList fields;
    if (names.isEmpty())
        return fields;
    for (const ListNames &l : listNames()) {
        // Naming the data set opens the column checks below; a variable such as "Дисциплина_3"
        // adds just the count key.
        const bool source = names.contains(l.dataSet);
        if (!source && !mentions(names, l.variables, l.prefixes))
            continue;
        const QString key = QString::fromLatin1(l.countKey);
        // The count key goes in ahead of its volume keys, so that it comes first for the object:
        // [Дисциплины."Часов_всего"] gives DiscCount, then DiscCount:hours.
        fields << key;
        if (source && mentionsAny(names, l.hourFields))
            fields << hours(key);
        if (source && mentionsAny(names, l.creditFields))
            fields << credits(key);
        if (source && mentionsAny(names, l.durationFields))
            fields << duration(key);
        // The length of the state final attestation is a field of the card shown with its list.
        if (source && key == QLatin1String("GosCount") && names.contains(QStringLiteral("Общая_длительность")))
            fields << QStringLiteral("SrokGosEdit");
    }
    // The attestation's examinations: the card's own examination and the state examinations.
    if (names.contains(QStringLiteral("Экзамены_ГИА"))) {
        // This source joins a list with single fields of the card, which a row of listNames()
        // cannot express, so its keys are added by hand.
        fields << QStringLiteral("GosCount") << QStringLiteral("GakMemo") << QStringLiteral("GAKBallEdit");
        if (names.contains(QStringLiteral("Объем_часов")))
            fields << QStringLiteral("SrokGosEdit") << hours(QStringLiteral("SrokGosEdit"));
    }
    // A list source's own field names ("Оценка", "Наименование") are not student fields.
    if (!fields.isEmpty())
        return fields;
    // Walks the table and not the names found, because a set has no fixed order and the first key
    // must come out the same each time.
    for (const FieldNames &f : studentFieldNames())
        if (mentions(names, f.names, f.prefixes))
            fields << QString::fromLatin1(f.key);
    // The programme's total as it stands in the card: hours, where the layout counts in hours.
    if (names.contains(QStringLiteral("Общая_трудоемкость")))
        fields << hours(QStringLiteral("AllProgrammEdit"));
    static const QStringList propertyNames = {
        "vuz_full_name", "Учебное_заведение", "vuz_full_name_english", "местоположение_уз", "ФИО_директора",
        "ФИО_декана", "ФИО_председателя_ГАК", "ФИО_секретаря", "Год_окончания", "Год_окончания_кратко"};
    // Properties count only for a text without card fields: [ФИО_директора] alone gives the
    // properties key, but beside "ФИО" it adds nothing.
    if (fields.isEmpty() && mentionsAny(names, propertyNames))
        fields << journalProperties();
    return fields;
}

PrintedFields PrintedFields::of(const Report &report)
{
    PrintedFields result;
    for (const ReportObject *object : report.allObjects()) {
        // The static_cast below relies on this check of the kind.
        if (object->kind() != ReportObject::Kind::Memo)
            continue;
        const auto *memo = static_cast<const ReportMemo *>(object);
        const QStringList fields = fieldsOfText(memo->text);
        for (const QString &f : fields)
            result.m_keys.insert(f);
        // The first key stands for the whole object: a text with both "ФИО" and "Пол" is filed
        // under FIOEdit. Objects without fields get no entry, which fieldOfObject() answers with
        // an empty string.
        if (!fields.isEmpty())
            result.m_objectField.insert(memo->name(), fields.first());
    }
    return result;
}

PrintedFields PrintedFields::all()
{
    PrintedFields result;
    for (const FieldNames &f : studentFieldNames())
        result.m_keys.insert(QString::fromLatin1(f.key));
    // Stands in neither table, since fieldsOfText() adds it by hand beside the state examinations.
    result.m_keys.insert(QStringLiteral("SrokGosEdit"));
    for (const ListNames &l : listNames()) {
        const QString key = QString::fromLatin1(l.countKey);
        result.m_keys.insert(key);
        // Volume keys are added only for lists that have such columns: KursCount gets none,
        // PractCount gets credits and duration but no hours.
        if (!l.hourFields.isEmpty())
            result.m_keys.insert(hours(key));
        if (!l.creditFields.isEmpty())
            result.m_keys.insert(credits(key));
        if (!l.durationFields.isEmpty())
            result.m_keys.insert(duration(key));
    }
    return result;
}
