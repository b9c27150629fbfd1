#include "journal/JournalSchema.h"

#include "journal/FrdoStore.h"
#include "journal/TGradixZQuery.h"

#include <QStringList>

namespace {

// Each step adds one column; a second statement, if any, runs only when the first
// succeeded, so old values reach the new column exactly once.
struct UpgradeStep {
    const char *add;
    const char *copy;
};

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

} // namespace

void UpgradeJournalSchema(SQLite::Database &journal)
{
    TGradixZQuery q(journal);
    for (const UpgradeStep &step : upgradeSteps) {
        if (q.tryExec(QString::fromUtf8(step.add)) && step.copy)
            q.tryExec(QString::fromUtf8(step.copy));
    }

    QStringList columns;
    for (const char *c : studentColumns)
        columns << QString::fromLatin1(c);
    const QString list = columns.join(u',');
    q.exec(QString::fromUtf8(createStudentsTmp));
    q.exec(QStringLiteral("INSERT INTO students_tmp (%1) SELECT %1 FROM students").arg(list));
    q.exec(QStringLiteral("DROP TABLE students"));
    q.exec(QStringLiteral("ALTER TABLE students_tmp RENAME TO students"));

    FrdoStore::upgrade(q);
}
