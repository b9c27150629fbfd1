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

QVariant idValue(const QString &cardId)
{
    bool ok = false;
    const qlonglong id = cardId.trimmed().toLongLong(&ok);
    return ok ? QVariant(id) : QVariant(cardId);
}

bool holdsAny(const TSettings &card, const QList<Field> &fields)
{
    for (const Field &f : fields)
        if (card.contains(key(f.key)))
            return true;
    return false;
}

} // namespace

const QList<Field> &graduateFields()
{
    static const QList<Field> fields = {
        {snilsKey, "snils", "СНИЛС"},
        {oksmKey, "oksm", "Гражданство (код ОКСМ)"},
        {studyFormKey, "study_form", "Форма обучения"},
        {financeKey, "finance", "Источник финансирования"},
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

const QList<Field> &defaultFields()
{
    static const QList<Field> fields = {
        {defOksmKey, "oksm", "Гражданство (код ОКСМ)"},
        {defStudyFormKey, "study_form", "Форма обучения"},
        {defFinanceKey, "finance", "Источник финансирования"},
        {defDocNameKey, "doc_name", "Название документа"},
        {defLevelKey, "level", "Уровень образования"},
    };
    return fields;
}

QString initialValue(const QString &k)
{
    static const QHash<QString, QString> values = {
        {key(defOksmKey), QStringLiteral("643")},
        {key(defStudyFormKey), QStringLiteral("очная")},
        {key(defFinanceKey), QString()},
        {key(defDocNameKey), QStringLiteral("Диплом о среднем профессиональном образовании")},
        {key(defLevelKey), QStringLiteral("Среднее профессиональное образование")},
    };
    return values.value(k);
}

QString defaultKeyFor(const QString &graduateKey)
{
    if (graduateKey == key(oksmKey))
        return key(defOksmKey);
    if (graduateKey == key(studyFormKey))
        return key(defStudyFormKey);
    if (graduateKey == key(financeKey))
        return key(defFinanceKey);
    return {};
}

QStringList studyForms()
{
    return {QStringLiteral("очная"), QStringLiteral("очно-заочная"), QStringLiteral("заочная")};
}

QStringList financeSources()
{
    return {QStringLiteral("федеральный бюджет"), QStringLiteral("бюджет субъекта РФ"),
            QStringLiteral("местный бюджет"), QStringLiteral("по договору")};
}

QStringList duplicateReasons()
{
    return {QString(), QStringLiteral("утрата"), QStringLiteral("обмен"), QStringLiteral("уничтожение")};
}

void upgrade(TGradixZQuery &q)
{
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS frdo (student_id INTEGER PRIMARY KEY)"));
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS frdo_defaults (name TEXT PRIMARY KEY, "
                          "value TEXT NOT NULL DEFAULT '')"));
    // Columns one by one, so a table made by an older version gets only what it lacks.
    q.open(QStringLiteral("select * from frdo limit 0"));
    QStringList present;
    for (int i = 0; i < q.columnCount(); ++i)
        present << q.columnName(i).toLower();
    q.close();
    for (const Field &f : graduateFields()) {
        const QString column = key(f.column);
        if (!present.contains(column))
            q.exec(QStringLiteral("ALTER TABLE frdo ADD COLUMN %1 TEXT NOT NULL DEFAULT ''").arg(column));
    }
}

// A working copy the upgrade has not seen (tools, tests) gets the tables when first used.
void ensureTables(TGradixZQuery &q)
{
    q.open(QStringLiteral("select count(*) from sqlite_master where type='table' and name in ('frdo', 'frdo_defaults')"));
    const bool present = q.text(0) == u"2";
    q.close();
    if (!present)
        upgrade(q);
}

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
        defaults.SetValue(key(f.key), stored.contains(name) ? stored.value(name) : initialValue(key(f.key)));
    }
    return defaults;
}

void appendTo(TGradixZQuery &q, const QString &cardId, TSettings &card)
{
    ensureTables(q);
    q.open(QStringLiteral("select * from frdo where student_id=?"), {idValue(cardId)});
    const bool found = !q.eof();
    for (const Field &f : graduateFields())
        card.SetValue(key(f.key), found ? q.text(key(f.column)) : QString());
    q.close();
    const TSettings defaults = loadDefaults(q);
    for (int i = 0; i < defaults.count(); ++i)
        card.SetValue(defaults.name(i), defaults.value(i));
}

void save(TGradixZQuery &q, const QString &cardId, const TSettings &card)
{
    if (holdsAny(card, graduateFields()) || holdsAny(card, defaultFields()))
        ensureTables(q);
    if (holdsAny(card, graduateFields())) {
        QStringList names{QStringLiteral("student_id")}, marks{QStringLiteral("?")};
        QVariantList values{idValue(cardId)};
        for (const Field &f : graduateFields()) {
            names << key(f.column);
            marks << QStringLiteral("?");
            values << card.GetValue(key(f.key)).trimmed();
        }
        q.exec(QStringLiteral("INSERT OR REPLACE INTO frdo (%1) VALUES (%2)")
                   .arg(names.join(u','), marks.join(u',')),
               values);
    }
    if (holdsAny(card, defaultFields())) {
        for (const Field &f : defaultFields()) {
            if (card.contains(key(f.key)))
                q.exec(QStringLiteral("INSERT OR REPLACE INTO frdo_defaults (name, value) VALUES (?, ?)"),
                       {key(f.column), card.GetValue(key(f.key)).trimmed()});
        }
    }
}

void remove(TGradixZQuery &q, const QString &cardId)
{
    ensureTables(q);
    q.exec(QStringLiteral("DELETE FROM frdo WHERE student_id=?"), {idValue(cardId)});
}

TSettings effectiveValues(TGradixZQuery &q, const QString &cardId)
{
    TSettings card;
    appendTo(q, cardId, card);
    for (const Field &f : graduateFields()) {
        const QString k = key(f.key), def = defaultKeyFor(k);
        if (!def.isEmpty() && card.GetValue(k).trimmed().isEmpty())
            card.SetValue(k, card.GetValue(def));
    }
    return card;
}

bool isValidSnils(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{3}[- ]?\\d{3}[- ]?\\d{3}[- ]?\\d{2}$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return false;
    QString digits;
    for (QChar c : t)
        if (c.isDigit())
            digits += c;
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += digits.at(i).digitValue() * (9 - i);
    int control = sum < 100 ? sum : sum % 101;
    if (control == 100)
        control = 0;
    return control == digits.mid(9, 2).toInt();
}

TSettings takeImportColumns(TSettings &columns)
{
    // Most imports map no register column: their columns stay as they are.
    const auto isRegisterColumn = [](const QString &line) {
        return QStringView(line).mid(1).startsWith(importPrefix, Qt::CaseInsensitive);
    };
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
            const QString k = keyOfColumn.value(name.mid(1 + importPrefix.size()).toLower());
            if (k.isEmpty())
                throw JournalError(QStringLiteral("В журнале нет поля «%1» для ФИС ФРДО").arg(name.mid(1)));
            taken.SetValue(k, columns.value(i));
        } else {
            kept.AddLine(columns.line(i));
        }
    }
    columns = kept;
    return taken;
}

} // namespace FrdoStore
