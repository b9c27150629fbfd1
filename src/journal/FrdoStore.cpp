/*
 * Keeps the register data of graduates in two tables: frdo has one row per card, frdo_defaults one
 * row per setting of the whole journal. The two field lists drive everything else: upgrade makes
 * the columns, save and appendTo move values between card keys and columns, and effectiveValues
 * fills blank fields from the defaults. The functions share the caller's query object, so each
 * closes its result before another statement runs on it.
 */
#include "journal/FrdoStore.h"

#include "journal/JournalError.h"
#include "journal/TGradixZQuery.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace FrdoStore {

namespace {

const QString importPrefix = QStringLiteral("frdo.");

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

// The id column is an integer, so " 42 " is bound as the number 42. Text that is no number is
// bound as it came, untrimmed.
QVariant idValue(const QString &cardId)
{
    bool ok = false;
    const qlonglong id = cardId.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(cardId);
}

// One key is enough. save uses this to leave a table alone when the card carries none of its
// fields.
bool holdsAny(const TSettings &card, const QList<Field> &fields)
{
    for (const Field &f : fields)
        if (card.contains(key(f.key)))
            return true;
    return false;
}

} // namespace

// Each entry ties a card key to a column of frdo and a caption. The column names are pasted into
// SQL unquoted, so they must be plain identifiers, and in lower case, because upgrade and
// takeImportColumns compare them with lowered names.
const QList<Field> &graduateFields()
{
    static const QList<Field> fields = {
        {snilsKey, "snils", "СНИЛС"},
        {oksmKey, "oksm", "Гражданство (код ОКСМ)"},
        {studyFormKey, "study_form", "Форма обучения"},
        {educationFormKey, "education_form", "Форма получения образования на момент окончания"},
        {financeKey, "finance", "Источник финансирования"},
        {levelKey, "level", "Уровень образования"},
        {programmeKey, "programme", "Образовательная программа"},
        {contractKey, "target_contract", "Договор о целевом обучении"},
        {contractNumberKey, "contract_number", "Номер договора"},
        {contractDateKey, "contract_date", "Дата договора"},
        {contractOrgKey, "contract_org", "Организация, заключившая договор"},
        {contractOgrnKey, "contract_ogrn", "Её ОГРН"},
        {contractKppKey, "contract_kpp", "Её КПП"},
        {employerKey, "employer", "Работодатель"},
        {employerOgrnKey, "employer_ogrn", "ОГРН работодателя"},
        {employerKppKey, "employer_kpp", "КПП работодателя"},
        {employerRegionKey, "employer_region", "Субъект РФ работодателя"},
        {duplicateReasonKey, "duplicate_reason", "Дубликат выдан взамен (причина)"},
        {origNameKey, "orig_name", "Наименование документа"},
        {origSeriesKey, "orig_series", "Серия"},
        {origNumberKey, "orig_number", "Номер"},
        {origRegNumKey, "orig_regnum", "Регистрационный номер"},
        {origDateKey, "orig_date", "Дата выдачи"},
        {origSurnameKey, "orig_surname", "Фамилия"},
        {origFirstNameKey, "orig_first_name", "Имя"},
        {origPatronymicKey, "orig_patronymic", "Отчество"},
    };
    return fields;
}

// The second member is here the text in the name column of frdo_defaults, not a table column.
// Where it equals a graduate's column the default stands in for that field; doc_name and doc_kind
// have no such partner and serve the journal alone.
const QList<Field> &defaultFields()
{
    static const QList<Field> fields = {
        {defDocNameKey, "doc_name", "Наименование документа (как в книге регистрации)"},
        {defDocKindKey, "doc_kind", "Вид документа"},
        {defLevelKey, "level", "Уровень образования"},
        {defProgrammeKey, "programme", "Образовательная программа (пусто - название специальности)"},
        {defOksmKey, "oksm", "Гражданство (код ОКСМ)"},
        {defStudyFormKey, "study_form", "Форма обучения"},
        {defEducationFormKey, "education_form", "Форма получения образования на момент окончания"},
        {defFinanceKey, "finance", "Источник финансирования"},
        {defContractKey, "target_contract", "Договор о целевом обучении"},
        {defContractNumberKey, "contract_number", "Номер договора"},
        {defContractDateKey, "contract_date", "Дата договора"},
        {defContractOrgKey, "contract_org", "Организация, заключившая договор"},
        {defContractOgrnKey, "contract_ogrn", "Её ОГРН"},
        {defContractKppKey, "contract_kpp", "Её КПП"},
        {defEmployerKey, "employer", "Работодатель"},
        {defEmployerOgrnKey, "employer_ogrn", "ОГРН работодателя"},
        {defEmployerKppKey, "employer_kpp", "КПП работодателя"},
        {defEmployerRegionKey, "employer_region", "Субъект РФ работодателя"},
    };
    return fields;
}

// Used while the journal has no row for a setting. Keys that are not listed, such as the one for
// finance, start empty.
QString initialValue(const QString &k)
{
    static const QHash<QString, QString> values = {
        {key(defOksmKey), QStringLiteral("643")},
        {key(defStudyFormKey), QStringLiteral("Очная")},
        {key(defEducationFormKey), QStringLiteral("В образовательной организации")},
        {key(defDocNameKey), QStringLiteral("Диплом")},
        {key(defDocKindKey), QStringLiteral("Диплом о среднем профессиональном образовании")},
        {key(defLevelKey), QStringLiteral("Среднее профессиональное образование")},
        {key(defContractKey), QStringLiteral("Нет")},
    };
    return values.value(k);
}

// Pairs the two field lists once, by equal column. The key of "finance" leads to the default's key
// for "finance"; "snils" has no partner and gives an empty string, which callers read as "no
// default".
QString defaultKeyFor(const QString &graduateKey)
{
    static const QHash<QString, QString> defaults = [] {
        QHash<QString, QString> map;
        // A graduate's field and the journal's default share the column name.
        for (const Field &g : graduateFields())
            for (const Field &d : defaultFields())
                if (qstrcmp(g.column, d.column) == 0)
                    map.insert(key(g.key), key(d.key));
        return map;
    }();
    return defaults.value(graduateKey);
}

QStringList studyForms()
{
    return {QStringLiteral("Очная"), QStringLiteral("Очно-заочная (вечерняя)"), QStringLiteral("Заочная")};
}

QStringList financeSources()
{
    return {QStringLiteral("Федеральный бюджет"), QStringLiteral("Региональный бюджет"),
            QStringLiteral("Местный бюджет"), QStringLiteral("Платное обучение")};
}

QStringList educationForms()
{
    return {QStringLiteral("В образовательной организации"), QStringLiteral("Вне образовательной организации")};
}

// The second entry is written with a hyphen and the third with a longer dash. Keep each as it is,
// since a value with the other dash is a different string.
QStringList levels()
{
    return {QStringLiteral("Среднее профессиональное образование"),
            QStringLiteral("Среднее профессиональное образование - программа подготовки квалифицированных рабочих, "
                           "служащих"),
            QStringLiteral("Среднее профессиональное образование – программа подготовки специалистов среднего звена"),
            QStringLiteral("Начальное профессиональное образование"), QStringLiteral("Нет")};
}

QStringList documentKinds()
{
    return {QStringLiteral("Диплом о среднем профессиональном образовании"),
            QStringLiteral("Диплом о среднем профессиональном образовании с отличием"),
            QStringLiteral("Диплом о начальном профессиональном образовании"),
            QStringLiteral("Диплом о начальном профессиональном образовании с отличием"),
            QStringLiteral("Справка об обучении")};
}

QStringList yesNo()
{
    return {QStringLiteral("Да"), QStringLiteral("Нет")};
}

// The empty first entry lets a list of choices offer "no reason" as well.
QStringList duplicateReasons()
{
    return {QString(), QStringLiteral("утрата"), QStringLiteral("обмен"), QStringLiteral("уничтожение")};
}

// Returns the new spelling only when the value has to change. An empty result covers three cases:
// the column has no map, the value is unknown, or it is already spelled right. "Бюджет РФ" is
// reduced to "бюджетрф" and gives "Федеральный бюджет".
QString registerSpelling(const QString &column, const QString &value)
{
    // Earlier spellings, compared without case, blanks and the ё/е difference.
    static const QHash<QString, QString> studyForm = {
        {QStringLiteral("очная"), QStringLiteral("Очная")},
        {QStringLiteral("очно-заочная"), QStringLiteral("Очно-заочная (вечерняя)")},
        {QStringLiteral("очно-заочная(вечерняя)"), QStringLiteral("Очно-заочная (вечерняя)")},
        {QStringLiteral("вечерняя"), QStringLiteral("Очно-заочная (вечерняя)")},
        {QStringLiteral("заочная"), QStringLiteral("Заочная")},
    };
    static const QHash<QString, QString> finance = {
        {QStringLiteral("федеральныйбюджет"), QStringLiteral("Федеральный бюджет")},
        {QStringLiteral("бюджетрф"), QStringLiteral("Федеральный бюджет")},
        {QStringLiteral("бюджетсубъектарф"), QStringLiteral("Региональный бюджет")},
        {QStringLiteral("бюджетсубъекта"), QStringLiteral("Региональный бюджет")},
        {QStringLiteral("региональныйбюджет"), QStringLiteral("Региональный бюджет")},
        {QStringLiteral("областнойбюджет"), QStringLiteral("Региональный бюджет")},
        {QStringLiteral("местныйбюджет"), QStringLiteral("Местный бюджет")},
        {QStringLiteral("муниципальныйбюджет"), QStringLiteral("Местный бюджет")},
        {QStringLiteral("подоговору"), QStringLiteral("Платное обучение")},
        {QStringLiteral("договор"), QStringLiteral("Платное обучение")},
        {QStringLiteral("платное"), QStringLiteral("Платное обучение")},
        {QStringLiteral("платноеобучение"), QStringLiteral("Платное обучение")},
        {QStringLiteral("внебюджет"), QStringLiteral("Платное обучение")},
    };
    QString plain;
    for (QChar c : value)
        if (!c.isSpace())
            plain += c == u'ё' || c == u'Ё' ? u'е' : c.toLower();
    const QHash<QString, QString> *map = column == u"study_form" ? &studyForm
                                         : column == u"finance"  ? &finance
                                                                 : nullptr;
    if (!map)
        return {};
    const QString spelled = map->value(plain);
    // The current spellings are in the maps too, so "Очная" finds itself and must be reported as
    // needing no change.
    return spelled == value ? QString() : spelled;
}

namespace {

// Values of the earlier spellings in the register's, in the graduates' rows and in the
// journal's defaults.
void mapEarlierSpellings(TGradixZQuery &q, QStringList *mapped)
{
    // The column name goes into the SQL text, which works because it comes from this fixed pair;
    // the values themselves are bound.
    for (const char *column : {"study_form", "finance"}) {
        const QString name = key(column);
        QString caption;
        for (const Field &f : graduateFields())
            if (name == key(f.column))
                caption = QString::fromUtf8(f.caption);
        // The groups are collected and the result closed before the first UPDATE, because the
        // updates run on the same query object.
        QList<std::pair<QString, int>> counts;
        for (q.open(QStringLiteral("select %1, count(*) from frdo where %1<>'' group by %1").arg(name)); !q.eof();
             q.next())
            counts << std::pair{q.text(0), q.text(1).toInt()};
        q.close();
        for (const auto &[value, count] : counts) {
            const QString spelled = registerSpelling(name, value);
            if (spelled.isEmpty())
                continue;
            // One statement changes all cards with that spelling. "договор" and "по договору" are
            // separate groups, so each gets its own report line though both become "Платное
            // обучение".
            q.exec(QStringLiteral("UPDATE frdo SET %1=? WHERE %1=?").arg(name), {spelled, value});
            if (mapped)
                *mapped << QStringLiteral("%1: «%2» → «%3» (карточек: %4)").arg(caption, value, spelled).arg(count);
        }
        q.open(QStringLiteral("select value from frdo_defaults where name=?"), {name});
        const QString value = q.eof() ? QString() : q.text(0);
        q.close();
        if (const QString spelled = registerSpelling(name, value); !spelled.isEmpty()) {
            q.exec(QStringLiteral("UPDATE frdo_defaults SET value=? WHERE name=?"), {spelled, name});
            if (mapped)
                *mapped << QStringLiteral("%1 по умолчанию для журнала: «%2» → «%3»").arg(caption, value, spelled);
        }
    }
    // The document's name and kind were one setting: the long name is the kind, the
    // name is the register book's word.
    q.open(QStringLiteral("select value from frdo_defaults where name='doc_name'"));
    const QString docName = q.eof() ? QString() : q.text(0).trimmed();
    q.close();
    q.open(QStringLiteral("select count(*) from frdo_defaults where name='doc_kind'"));
    // count(*) gives one row even for an empty table, so the text is read without asking for the
    // end first.
    const bool hasKind = q.text(0) != u"0";
    q.close();
    // The split runs only while no kind is stored, so a kind chosen later is not overwritten.
    // "Диплом" has 6 characters and stays a name; "Диплом о среднем профессиональном образовании"
    // is longer than 20 and moves to the kind.
    if (!hasKind && docName.size() > 20 && docName.startsWith(QStringLiteral("Диплом"))) {
        q.exec(QStringLiteral("INSERT OR REPLACE INTO frdo_defaults (name, value) VALUES ('doc_kind', ?)"), {docName});
        q.exec(QStringLiteral("UPDATE frdo_defaults SET value=? WHERE name='doc_name'"), {QStringLiteral("Диплом")});
        if (mapped)
            *mapped << QStringLiteral("Наименование документа: «%1» → «Диплом», вид документа: «%1»").arg(docName);
    }
}

} // namespace

// Can be run again on an upgraded journal: tables and columns that exist are skipped, and values
// already spelled right do not change. The columns must be in place before the spellings are
// mapped, since the mapping reads them. `mapped` may be null when nobody needs the report.
void upgrade(TGradixZQuery &q, QStringList *mapped)
{
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS frdo (student_id INTEGER PRIMARY KEY)"));
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS frdo_defaults (name TEXT PRIMARY KEY, "
                          "value TEXT NOT NULL DEFAULT '')"));
    // Columns one by one, so a table made by an older version gets only what it lacks.
    q.open(QStringLiteral("select * from frdo limit 0"));
    // The query returns no rows but still tells the column names. They are lowered because SQLite
    // ignores case in column names while the list comparison does not.
    QStringList present;
    for (int i = 0; i < q.columnCount(); ++i)
        present << q.columnName(i).toLower();
    q.close();
    for (const Field &f : graduateFields()) {
        const QString column = key(f.column);
        // SQLite adds a NOT NULL column to an existing table only with a default that is not null;
        // existing rows then read as empty text.
        if (!present.contains(column))
            q.exec(QStringLiteral("ALTER TABLE frdo ADD COLUMN %1 TEXT NOT NULL DEFAULT ''").arg(column));
    }
    mapEarlierSpellings(q, mapped);
}

// A working copy the upgrade has not seen (tools, tests) gets the tables when first used.
void ensureTables(TGradixZQuery &q)
{
    if (!q.isSqlite())
        return; // a server journal is made with them
    q.open(QStringLiteral("select count(*) from sqlite_master where type='table' and name in ('frdo', 'frdo_defaults')"));
    // Both tables must be there; a count of 1 also leads to the upgrade, which makes the other.
    // Only the tables are looked at, so a new entry in graduateFields reaches an existing frdo
    // through upgrade, not through this check.
    const bool present = q.text(0) == u"2";
    q.close();
    if (!present)
        upgrade(q);
}

// Returns a value for each default field, stored or initial, so callers need not check for gaps.
TSettings loadDefaults(TGradixZQuery &q)
{
    ensureTables(q);
    QHash<QString, QString> stored;
    for (q.open(QStringLiteral("select name, value from frdo_defaults")); !q.eof(); q.next())
        stored.insert(q.text(0), q.text(1));
    q.close();
    TSettings defaults;
    for (const Field &f : defaultFields()) {
        const QString name = key(f.column);
        // The test is whether a row exists, not whether it has text: a default the user has
        // cleared stays empty instead of going back to its initial value.
        defaults.SetValue(key(f.key), stored.contains(name) ? stored.value(name) : initialValue(key(f.key)));
    }
    return defaults;
}

// Puts all graduate fields and all defaults on the card, and overwrites those it has. A card
// without a row gets empty fields. Blank fields are not filled from the defaults here, unlike in
// effectiveValues, so a later save does not turn a default into the graduate's own value.
void appendTo(TGradixZQuery &q, const QString &cardId, TSettings &card)
{
    ensureTables(q);
    q.open(QStringLiteral("select * from frdo where student_id=?"), {idValue(cardId)});
    const bool found = !q.eof();
    for (const Field &f : graduateFields())
        card.SetValue(key(f.key), found ? q.text(key(f.column)) : QString());
    // loadDefaults opens its own statement on q, so this row has to be finished first.
    q.close();
    const TSettings defaults = loadDefaults(q);
    for (int i = 0; i < defaults.count(); ++i)
        card.SetValue(defaults.name(i), defaults.value(i));
}

// Writes the two groups independently: a card with no register fields touches neither table. The
// defaults have no card id, so saving them from one card changes them for the whole journal.
void save(TGradixZQuery &q, const QString &cardId, const TSettings &card)
{
    if (holdsAny(card, graduateFields()) || holdsAny(card, defaultFields()))
        ensureTables(q);
    if (holdsAny(card, graduateFields())) {
        // The three lists grow in step, so the n-th mark belongs to the n-th name and value. With
        // the id and 26 fields that makes 27 of each.
        QStringList names{QStringLiteral("student_id")}, marks{QStringLiteral("?")};
        QVariantList values{idValue(cardId)};
        for (const Field &f : graduateFields()) {
            names << key(f.column);
            marks << QStringLiteral("?");
            values << card.GetValue(key(f.key)).trimmed();
        }
        // REPLACE puts a new row in place of the old one, and a column left out would fall back to
        // empty text. That is why every field is written, even when the card holds just some of
        // them.
        q.exec(QStringLiteral("INSERT OR REPLACE INTO frdo (%1) VALUES (%2)")
                   .arg(names.join(u','), marks.join(u',')),
               values);
    }
    if (holdsAny(card, defaultFields())) {
        for (const Field &f : defaultFields()) {
            // Each default is a row of its own, so one that the card does not carry keeps its
            // stored value.
            if (card.contains(key(f.key)))
                q.exec(QStringLiteral("INSERT OR REPLACE INTO frdo_defaults (name, value) VALUES (?, ?)"),
                       {key(f.column), card.GetValue(key(f.key)).trimmed()});
        }
    }
}

void remove(TGradixZQuery &q, const QString &cardId)
{
    // DELETE fails on a table that does not exist, so the tables are made even when there is
    // nothing to remove. The journal's defaults stay.
    ensureTables(q);
    q.exec(QStringLiteral("DELETE FROM frdo WHERE student_id=?"), {idValue(cardId)});
}

TSettings effectiveValues(TGradixZQuery &q, const QString &cardId)
{
    // Reads the defaults anew at each call. For many cards, load them once and use the other
    // overload.
    return effectiveValues(q, cardId, loadDefaults(q));
}

// Gives the values as they apply to one graduate, on top of a copy of the defaults, so the result
// holds the default keys as well. It does not make the tables itself; they must exist, as they do
// once loadDefaults has run.
TSettings effectiveValues(TGradixZQuery &q, const QString &cardId, const TSettings &defaults)
{
    TSettings card = defaults;
    q.open(QStringLiteral("select * from frdo where student_id=?"), {idValue(cardId)});
    if (!q.eof())
        for (const Field &f : graduateFields()) {
            const QString k = key(f.key), value = q.text(key(f.column));
            const QString def = defaultKeyFor(k);
            // Blanks alone count as no value. An empty finance field takes the journal's finance
            // default, while an empty "snils" stays empty because it has no partner.
            card.SetValue(k, value.trimmed().isEmpty() && !def.isEmpty() ? defaults.GetValue(def) : value);
        }
    else
        for (const Field &f : graduateFields())
            if (const QString def = defaultKeyFor(key(f.key)); !def.isEmpty())
                card.SetValue(key(f.key), defaults.GetValue(def));
    // Without a row, just the fields that have a non-empty default key were set; the others, such
    // as "snils", are not added to the result.
    q.close();
    return card;
}

// Checks the form first, then the two control digits. Every separator is optional by itself, and
// empty text is not valid.
bool isValidSnils(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{3}[- ]?\\d{3}[- ]?\\d{3}[- ]?\\d{2}$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return false;
    // The pattern has made sure of exactly 11 digits, so the fixed positions used below exist.
    QString digits;
    for (QChar c : t)
        if (c.isDigit())
            digits += c;
    // The first nine digits are weighted 9 down to 1: 112233445 gives 9+8+14+12+15+12+12+8+5 = 95,
    // so its control number is 95.
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += digits.at(i).digitValue() * (9 - i);
    // Sums below 100 are the control number themselves. A sum of 100 stays 100 and becomes 0
    // below; 201 leaves 100 and also becomes 0; 202 leaves 0 directly.
    int control = sum < 100 ? sum : sum % 101;
    if (control == 100)
        control = 0;
    return control == digits.mid(9, 2).toInt();
}

// Splits the import mapping in two: the register columns are returned under their card keys, and
// `columns` keeps the rest in the old order.
TSettings takeImportColumns(TSettings &columns)
{
    // Most imports map no register column: their columns stay as they are.
    const auto isRegisterColumn = [](const QString &line) {
        return QStringView(line).mid(1).startsWith(importPrefix, Qt::CaseInsensitive);
    };
    // The lines are tested whole, since a column's name stands at the start of its line. Without a
    // match `columns` is not rebuilt.
    if (std::none_of(columns.lines().cbegin(), columns.lines().cend(), isRegisterColumn))
        return {};
    static const QHash<QString, QString> keyOfColumn = [] {
        QHash<QString, QString> keys;
        for (const Field &f : graduateFields())
            keys.insert(key(f.column), key(f.key));
        return keys;
    }();
    TSettings taken, kept;
    for (int i = 0; i < columns.count(); ++i) {
        const QString name = columns.name(i);
        // A type letter, then the column: "Tfrdo.snils".
        if (name.mid(1).startsWith(importPrefix, Qt::CaseInsensitive)) {
            // Skips the type letter and the five characters of the prefix, so "TFRDO.Snils" gives
            // "snils".
            const QString k = keyOfColumn.value(name.mid(1 + importPrefix.size()).toLower());
            if (k.isEmpty())
                throw JournalError(QStringLiteral("В журнале нет поля «%1» для ФИС ФРДО").arg(name.mid(1)));
            // The throw comes before `columns` is assigned, so after an unknown field the caller
            // still has its full mapping.
            taken.SetValue(k, columns.value(i));
        } else {
            // The line is copied as a whole rather than rebuilt from name and value, so its text
            // stays the same.
            kept.AddLine(columns.line(i));
        }
    }
    columns = kept;
    return taken;
}

} // namespace FrdoStore
