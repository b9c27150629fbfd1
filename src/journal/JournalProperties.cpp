/*
 * Moves the journal's properties between one row of `properties` and the settings list in memory,
 * adding columns an older SQLite file lacks on the way. Loading copies the row into a hash by
 * column name, then walks propertyColumns to fill the list, so one table decides the key, the
 * fallback and the repair of a column. Saving makes sure of its columns, checks the whole numbers,
 * then updates or inserts. The overloads taking a database wrap it in a query and call the others.
 * A server journal is never altered, only read and written.
 */
#include "journal/JournalProperties.h"

#include "journal/JournalError.h"
#include "journal/TGradixZQuery.h"

#include <QHash>

namespace {

using namespace JournalProperties;

// uz_place and uz_foreign_name are base columns in the table below, so a file without them would
// fail to load if they were not added before the row is read. On a file that has them SQLite
// refuses the duplicate column, and the failed attempt is passed over.
const char *const addedOnEveryLoad[] = {
    R"(alter table properties add uz_place char(100) default "")",
    R"(alter table properties add uz_foreign_name char(255) default "")",
    R"(alter table properties add pract_units int default 0)",
};
const char addSort[] = R"(Alter table "properties" add column "sort" text default "";)";
const char addFirstNumber[] = R"(Alter table "properties" add column "first_number" int default 1;)";

// Reading order of the keys, what stands in for a missing column, and the statement
// that adds it. Base columns (no fallback flag) stop the reading when missing.
struct PropertyColumn {
    const char *key;
    const char *column;
    bool base;            // missing: reading stops with an error
    const char *fallback; // missing: value set into the list (nullptr: list unchanged)
    const char *add;      // missing: statement that adds the column
};

// The base columns stand first, so a missing one throws before the loop has altered the table. A
// journal without end_year gives the list "2009" now, and its new column defaults to 2009 for the
// next load. pract_units has no statement here because a file was already offered it before the
// read.
const PropertyColumn propertyColumns[] = {
    {templ, "template_name", true, nullptr, nullptr},
    {uzName, "uz_name", true, nullptr, nullptr},
    {uzPlace, "uz_place", true, nullptr, nullptr},
    {uzForeignName, "uz_foreign_name", true, nullptr, nullptr},
    {practUnits, "pract_units", false, "0", nullptr},
    {listtype, "listtype", false, nullptr, nullptr},
    {fioDir, "director_fio", false, nullptr, R"(alter table properties add director_fio char(100) default "")"},
    {fioDekan, "dekan_fio", false, nullptr, R"(alter table properties add dekan_fio char(100) default "")"},
    {fioPredgak, "predgak_fio", false, nullptr, R"(alter table properties add predgak_fio char(100) default "")"},
    {fioSekretar, "sekretar_fio", false, nullptr, R"(alter table properties add sekretar_fio char(100) default "")"},
    {endYear, "end_year", false, "2009", R"(alter table properties add end_year int(2) default 2009)"},
    {sort, "sort", false, "FIO", addSort},
    {firstNumber, "first_number", false, "1", addFirstNumber},
};

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

// Reads a setting as a number for an integer column: " 12 " gives 12, while an empty text, "12.5"
// or a value beyond 64 bits throws with that text in the message.
qlonglong wholeNumber(const TSettings &properties, const char *k)
{
    const QString text = properties.GetValue(key(k));
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw JournalError(QStringLiteral("«%1» не является целым числом").arg(text));
    return n;
}

} // namespace

void LoadJournalProperties(SQLite::Database &journal, TSettings &properties)
{
    TGradixZQuery q(journal);
    LoadJournalProperties(q, properties);
}

void LoadJournalProperties(TGradixZQuery &q, TSettings &properties)
{
    // A file of an older program gets the columns it lacks; a server journal has them all.
    const bool file = q.isSqlite();
    if (file)
        for (const char *sql : addedOnEveryLoad)
            q.tryExec(QString::fromUtf8(sql));

    // The first row is read whole before any column is added.
    q.open(QStringLiteral("select * from properties;"));
    // Without a row there is nothing to copy, but sort and first_number are still added; the other
    // late columns, such as end_year, wait for a load that finds a row or for a save.
    if (q.eof()) {
        q.close();
        if (file) {
            q.tryExec(QString::fromUtf8(addSort));
            q.tryExec(QString::fromUtf8(addFirstNumber));
        }
        return;
    }
    QHash<QString, QString> row; // lower-case column -> value in text form
    for (int i = 0; i < q.columnCount(); ++i) {
        // SQL column names ignore case, so both sides of the lookup are in lower case.
        const QString name = q.columnName(i).toLower();
        if (!row.contains(name))
            row.insert(name, q.text(i));
    }
    q.close();

    for (const PropertyColumn &p : propertyColumns) {
        const auto it = row.constFind(QString::fromLatin1(p.column).toLower());
        if (it != row.constEnd()) {
            properties.SetValue(key(p.key), *it);
            continue;
        }
        if (p.base)
            throw JournalError(QStringLiteral("Поле %1 не найдено").arg(QString::fromLatin1(p.column)));
        // Without a fallback the key keeps what the list held before this load.
        if (p.fallback)
            properties.SetValue(key(p.key), QString::fromLatin1(p.fallback));
        // The value for this load is settled by now; the new column serves later loads and saves.
        if (p.add && file)
            q.tryExec(QString::fromUtf8(p.add));
    }
}

void SaveJournalProperties(SQLite::Database &journal, const TSettings &properties)
{
    TGradixZQuery q(journal);
    SaveJournalProperties(q, properties);
}

void SaveJournalProperties(TGradixZQuery &q, const TSettings &properties)
{
    // Every column written below is made sure of first, so that a journal whose
    // properties were never read with a row can still be written.
    const char *const ensured[] = {
        R"(alter table properties add predgak_fio char(100) default "")",
        R"(alter table properties add dekan_fio char(100) default "")",
        R"(alter table properties add sekretar_fio char(100) default "")",
        R"(alter table properties add director_fio char(100) default "")",
        R"(alter table properties add end_year int(2) default 2009)",
        R"(alter table properties add uz_place char(100) default "")",
        R"(alter table properties add uz_foreign_name char(255) default "")",
        R"(alter table properties add pract_units int default 0)",
        addSort,
        addFirstNumber,
    };
    if (q.isSqlite())
        for (const char *sql : ensured)
            q.tryExec(QString::fromUtf8(sql));

    q.open(QStringLiteral("select * from properties;"));
    const bool hasRow = !q.eof();
    q.close();

    // The order is that of the placeholders in both statements below, so a new property must take
    // the same place in all three. wholeNumber throws here, before either statement runs.
    const QVariantList values = {
        properties.GetValue(key(templ)),
        properties.GetValue(key(uzName)),
        properties.GetValue(key(uzForeignName)),
        properties.GetValue(key(fioDir)),
        properties.GetValue(key(fioDekan)),
        properties.GetValue(key(sort)),
        properties.GetValue(key(fioPredgak)),
        properties.GetValue(key(fioSekretar)),
        properties.GetValue(key(uzPlace)),
        wholeNumber(properties, endYear),
        wholeNumber(properties, firstNumber),
        wholeNumber(properties, practUnits),
    };
    if (hasRow) {
        q.exec(QStringLiteral(
                   "update properties set template_name=?, uz_name=?, uz_foreign_name=?, "
                   "director_fio=?, dekan_fio=?, sort=?, predgak_fio=?, sekretar_fio=?, "
                   "uz_place=?, end_year=?, first_number=?, pract_units=?"),
               values);
    } else {
        q.exec(QStringLiteral(
                   "insert into properties (template_name, uz_name, uz_foreign_name, "
                   "director_fio, dekan_fio, sort, predgak_fio, sekretar_fio, uz_place, "
                   "end_year, first_number, pract_units) values (?,?,?,?,?,?,?,?,?,?,?,?)"),
               values);
    }
}
