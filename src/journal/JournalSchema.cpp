/*
 * Brings a journal of any age to the current layout. Missing columns are added first, because the
 * rebuild of `students` that follows selects them all by name. The rebuild creates students_tmp,
 * reads its NOT NULL columns, notes the cards that break them, copies the rows with those gaps
 * filled, and puts the new table in the old one's place. Indexes, the FrdoStore upgrade and the
 * removal of rows without a card come last. Nothing records that a journal was upgraded, so each
 * call goes through all the steps again.
 */
#include "journal/JournalSchema.h"

#include "journal/CardListTables.h"
#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/TGradixZQuery.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// Each step adds one column; a second statement, if any, runs only when the first
// succeeded, so old values reach the new column exactly once.
struct UpgradeStep {
    const char *add;
    const char *copy;
};

// Order matters: zach_edinitsy and long_time must be added to their tables before the steps that
// copy from them. When zach_edinitsy_f is first added, an old 3 is copied into it; on the next
// call the add fails as a duplicate, the copy is skipped, and a 2.5 entered since then is not
// overwritten by the old 3.
const UpgradeStep upgradeSteps[] = {
    {R"(alter table students add ZEGos char(10) default "0")", nullptr},
    {R"(alter table students add AllProgrammHours integer default 0)", nullptr},
    {R"(alter table students add AllProgrammAudHours integer default 0)", nullptr},
    {R"(alter table students add SrokGos char(20) default "0 недель")", nullptr},
    {R"(alter table students add doc_pred_page_num integer default 1)", nullptr},
    {R"(alter table students add kvalifi_level char(100) default "")", nullptr},
    {R"(alter table students add kvalifi_level_text char(100) default "базового уровня")", nullptr},
    {R"(alter table students add podgotovka char(100) default "")", nullptr},
    {R"(alter table students add dok_pred_seria char(20) default "")", nullptr},
    {R"(alter table students add diplomo char(100) default "")", nullptr},
    {R"(alter table disciplines add zach_edinitsy int default 0)", nullptr},
    {R"(alter table disciplines add zach_edinitsy_f float default 0)",
     "update disciplines set zach_edinitsy_f=zach_edinitsy"},
    {R"(alter table facdisciplines add zach_edinitsy_f float default 0)",
     "update facdisciplines set zach_edinitsy_f=zach_edinitsy"},
    {R"(alter table praktika add long char(20) default "")", nullptr},
    {R"(alter table praktika add long_time int default 0)", nullptr},
    {R"(alter table praktika add long_time_f float default 0)",
     "update praktika set long_time_f=long_time"},
};

// The canonical `students` layout, as every current journal holds it.
const char createStudentsTmp[] =
    R"(CREATE TABLE [students_tmp] (  [id] INTEGER PRIMARY KEY AUTOINCREMENT,  [FIO] VARCHAR(255) NOT NULL,  [dat_FIO] VARCHAR(255) NOT NULL,  [birth_date] DATETIME NOT NULL DEFAULT "01.01.1900",  [in_test] INTEGER NOT NULL DEFAULT "0",  [diplom_sn] VARCHAR(50) NOT NULL,  [diplom_otl] INTEGER NOT NULL DEFAULT "0",  [diplom_regnum] varchar(20) NOT NULL DEFAULT "0",  [diplom_dublikat] INTEGER NOT NULL DEFAULT "0",  [diplom_work] TEXT NOT NULL,  [diplom_mark] INTEGER NOT NULL DEFAULT "0",  [gak] TEXT NOT NULL,  [gak_mark] INTEGER NOT NULL DEFAULT "0",  [dok_pred] TEXT NOT NULL,  [dok_pred_num] VARCHAR(50) NOT NULL,  [school] TEXT NOT NULL,  [dok_pred_year] INTEGER NOT NULL DEFAULT "1900",  [uz_postupil] TEXT NOT NULL,  [uz_zakonchil] TEXT NOT NULL,  [postupil_god] INTEGER NOT NULL DEFAULT "1900",  [zakonchil_god] INTEGER NOT NULL DEFAULT "1900",  [srok_obuch] CHAR(100) NOT NULL DEFAULT "0",  [kvalify] TEXT NOT NULL,  [specialnost] TEXT NOT NULL,  [specialize] TEXT NOT NULL,  [prikaz_date] DATETIME NOT NULL DEFAULT "01.01.1900",  [prikaz_num] VARCHAR(50) NOT NULL,  [resh_date] DATE,  [vid_date] DATE,  [spec_kod] CHAR(12) DEFAULT 0000000,  [spec_sprav] CHAR(1) DEFAULT K,  [sex] CHAR(1) DEFAULT "-",  birthplace char(120) NOT NULL DEFAULT "",  resh_num char(20) NOT NULL DEFAULT "",  dok_pred_seria char(20) default "",  doc_pred_page_num integer default 1,  kvalifi_level char(100) default "",  kvalifi_level_text char(100) default "базового уровня",  podgotovka char(100) default "",  ZEGos char(10) default "0",  SrokGos char(20) default "0 недель",  AllProgrammHours integer default 0,  AllProgrammAudHours integer default 0,  diplomo char(100) default "" );)";

// The columns carried over by the rebuild. A column of the old table that is not named here is
// lost when that table is dropped, so a new one has to be added to the steps, to the layout above
// and to this list.
const char *const studentColumns[] = {
    "id", "FIO", "dat_FIO", "birth_date", "in_test", "diplom_sn", "diplom_otl",
    "diplom_regnum", "diplom_dublikat", "diplom_work", "diplom_mark", "gak", "gak_mark",
    "dok_pred", "dok_pred_num", "school", "dok_pred_year", "uz_postupil", "uz_zakonchil",
    "postupil_god", "zakonchil_god", "srok_obuch", "kvalify", "specialnost", "specialize",
    "prikaz_date", "prikaz_num", "resh_date", "vid_date", "spec_kod", "spec_sprav", "sex",
    "birthplace", "resh_num", "dok_pred_seria", "doc_pred_page_num", "kvalifi_level",
    "kvalifi_level_text", "podgotovka", "ZEGos", "SrokGos", "AllProgrammHours",
    "AllProgrammAudHours", "diplomo",
};

// What the user calls the columns that must hold a value.
QString fieldCaption(const QString &column)
{
    static const QHash<QString, QString> captions{
        {"FIO", "фамилия, имя, отчество"},
        {"dat_FIO", "ФИО в дательном падеже"},
        {"birth_date", "дата рождения"},
        {"in_test", "вступительные испытания"},
        {"diplom_sn", "серия и номер документа"},
        {"diplom_otl", "с отличием"},
        {"diplom_regnum", "регистрационный номер"},
        {"diplom_dublikat", "дубликат"},
        {"diplom_work", "тема выпускной работы"},
        {"diplom_mark", "оценка выпускной работы"},
        {"gak", "междисциплинарный экзамен"},
        {"gak_mark", "оценка междисциплинарного экзамена"},
        {"dok_pred", "документ о предыдущем образовании"},
        {"dok_pred_num", "номер документа о предыдущем образовании"},
        {"school", "кем выдан документ о предыдущем образовании"},
        {"dok_pred_year", "год выдачи документа о предыдущем образовании"},
        {"uz_postupil", "поступил в"},
        {"uz_zakonchil", "окончил ранее"},
        {"postupil_god", "год поступления"},
        {"zakonchil_god", "год окончания"},
        {"srok_obuch", "срок обучения"},
        {"kvalify", "квалификация"},
        {"specialnost", "специальность"},
        {"specialize", "специализация"},
        {"prikaz_date", "дата приказа об отчислении"},
        {"prikaz_num", "номер приказа об отчислении"},
        {"birthplace", "место рождения"},
        {"resh_num", "номер протокола"},
    };
    // A column without a caption is reported under its own name.
    return captions.value(column, column);
}

// A declared default as an SQL literal: "01.01.1900", '0' and 0000000 alike become
// a quoted text (the column's type turns it into a number where it is one).
QString defaultLiteral(const QString &declared)
{
    // Matching outer quotes are removed and doubled ones inside made single, then the text is
    // quoted anew: 'a''b' becomes a'b and goes out as 'a''b' again. An empty declaration gives '',
    // so a required column without a default is filled with an empty text.
    QString value = declared.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        const QChar quote = value.front();
        value = value.mid(1, value.size() - 2).replace(QString(2, quote), QString(quote));
    }
    return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

struct RequiredColumn {
    QString name;
    QString fill;   // SQL literal
};

// The NOT NULL columns of the canonical layout, read from the new table itself.
QList<RequiredColumn> requiredColumns(TGradixZQuery &q)
{
    QList<RequiredColumn> required;
    // This works only between the creation of students_tmp and its renaming. Columns that allow
    // NULL, such as resh_date, are left out, and their NULLs are copied as they are.
    for (q.open(QStringLiteral("PRAGMA table_info(students_tmp)")); !q.eof(); q.next()) {
        if (q.text(QStringLiteral("notnull")) != QLatin1String("1") || q.text(QStringLiteral("pk")) != QLatin1String("0"))
            continue;
        required.append({q.text(QStringLiteral("name")), defaultLiteral(q.text(QStringLiteral("dflt_value")))});
    }
    q.close();
    return required;
}

// The cards with no value in a required column, and which ones.
QList<RepairedCard> cardsToRepair(TGradixZQuery &q, const QList<RequiredColumn> &required)
{
    // The same tests serve as result columns and, joined by OR, as the filter. SQLite returns 1 or
    // 0 for each, and since id and FIO come first, the test of required column i is read at i + 2.
    // A card with NULL in gak and gak_mark is thus listed once with two captions; an empty text
    // does not count as missing.
    QStringList tests;
    for (const RequiredColumn &c : required)
        tests << QStringLiteral("[%1] IS NULL").arg(c.name);
    QList<RepairedCard> cards;
    // With no tests the statement below would not be valid SQL.
    if (required.isEmpty())
        return cards;
    for (q.open(QStringLiteral("SELECT id, FIO, %1 FROM students WHERE %2 ORDER BY id")
                    .arg(tests.join(u','), tests.join(QStringLiteral(" OR "))));
         !q.eof(); q.next()) {
        RepairedCard card{q.text(0).toLongLong(), q.text(1), {}};
        for (int i = 0; i < required.size(); ++i)
            if (q.text(i + 2) == QLatin1String("1"))
                card.fields << fieldCaption(required.at(i).name);
        cards << card;
    }
    q.close();
    return cards;
}

QList<OrphanRows> removeOrphanRows(TGradixZQuery &q)
{
    QList<OrphanRows> removed;
    for (const CardListTables::RowTable &t : CardListTables::rowTables()) {
        const QString table = QString::fromLatin1(t.table);
        // One condition both counts and deletes, so the report matches what was removed. Three
        // rows of an absent card 7 give one entry with 7 and 3. Rows whose student_id is NULL are
        // neither reported nor deleted.
        const QString orphan = QStringLiteral("student_id IS NOT NULL AND student_id NOT IN (SELECT id FROM students)");
        QList<OrphanRows> found;
        try {
            for (q.open(QStringLiteral("SELECT student_id, count(*) FROM %1 WHERE %2 GROUP BY student_id ORDER BY 1")
                            .arg(table, orphan));
                 !q.eof(); q.next())
                found.append({QString::fromUtf8(t.caption), q.text(0).toLongLong(), q.text(1).toInt()});
            q.close();
        } catch (const JournalError &) {
            q.close();
            continue; // a table this journal does not have
        }
        if (found.isEmpty())
            continue;
        q.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, orphan));
        // Entries join the report only once the delete has run.
        removed += found;
    }
    return removed;
}

} // namespace

void UpgradeJournalSchema(SQLite::Database &journal, QList<RepairedCard> *repaired, QList<OrphanRows> *orphans,
                          QStringList *mapped)
{
    TGradixZQuery q(journal);
    for (const UpgradeStep &step : upgradeSteps) {
        if (q.tryExec(QString::fromUtf8(step.add)) && step.copy)
            q.tryExec(QString::fromUtf8(step.copy));
    }

    q.exec(QString::fromUtf8(createStudentsTmp));
    const QList<RequiredColumn> required = requiredColumns(q);
    QStringList columns, values;
    for (const char *c : studentColumns) {
        const QString column = QString::fromLatin1(c);
        columns << column;
        // The names are compared with case, so studentColumns must spell them as the layout does.
        // A required column that found no match would be copied without its fill, and a NULL in it
        // would break the NOT NULL rule of the new table.
        auto it = std::find_if(required.begin(), required.end(),
                               [&](const RequiredColumn &r) { return r.name == column; });
        // birth_date becomes coalesce(birth_date,'01.01.1900'), while resh_date stays a plain
        // column name.
        values << (it == required.end() ? column : QStringLiteral("coalesce(%1,%2)").arg(column, it->fill));
    }
    // The gaps have to be looked up before the copy replaces the old table, since the new one no
    // longer shows which values were filled in.
    const QList<RepairedCard> cards = cardsToRepair(q, required);
    if (repaired)
        *repaired = cards;
    // The id counter of `students` goes with its table; the copy starts its own.
    QString counter;
    // sqlite_sequence is sure to exist here, because creating students_tmp with AUTOINCREMENT
    // makes it. The counter stays empty if the old table had no entry, and the one built up by the
    // copy is then kept.
    q.open(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name='students'"));
    if (!q.eof())
        counter = q.text(0);
    q.close();
    q.exec(QStringLiteral("INSERT INTO students_tmp (%1) SELECT %2 FROM students")
               .arg(columns.join(u','), values.join(u',')));
    q.exec(QStringLiteral("DROP TABLE students"));
    q.exec(QStringLiteral("ALTER TABLE students_tmp RENAME TO students"));
    // After the copy the counter knows only the highest id still present. If card 57 was deleted
    // and 40 is now the highest, the next card would get 41, an id used before; putting 57 back
    // makes it 58. The inner coalesce gives 0 for a table without cards, as SQLite's max() of two
    // values is NULL when either is.
    if (!counter.isEmpty()) {
        q.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name='students'"));
        q.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) "
                              "SELECT 'students', max(?, coalesce((SELECT max(id) FROM students), 0))"),
               {counter.toLongLong()});
    }

    // A card's lists are read and replaced by its id: without an index every card read
    // scans the whole group's rows. Other programs reading the journal ignore an index.
    for (const CardListTables::ListTable &list : CardListTables::all())
        q.tryExec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_student_id ON %1 (student_id)")
                      .arg(QLatin1String(list.table)));

    FrdoStore::upgrade(q, mapped);
    // The rows are removed even when the caller asks for no report; a list that is passed in is
    // replaced, not added to.
    const QList<OrphanRows> removed = removeOrphanRows(q);
    if (orphans)
        *orphans = removed;
}
