-- The empty journal "template.db3": every table of a current journal, no graduates,
-- an empty properties row set. Built into the installation folder by the build; the
-- text is stored in Windows-1251 like every journal.

CREATE TABLE [students] (  [id] INTEGER PRIMARY KEY AUTOINCREMENT,  [FIO] VARCHAR(255) NOT NULL,  [dat_FIO] VARCHAR(255) NOT NULL,  [birth_date] DATETIME NOT NULL DEFAULT "01.01.1900",  [in_test] INTEGER NOT NULL DEFAULT "0",  [diplom_sn] VARCHAR(50) NOT NULL,  [diplom_otl] INTEGER NOT NULL DEFAULT "0",  [diplom_regnum] varchar(20) NOT NULL DEFAULT "0",  [diplom_dublikat] INTEGER NOT NULL DEFAULT "0",  [diplom_work] TEXT NOT NULL,  [diplom_mark] INTEGER NOT NULL DEFAULT "0",  [gak] TEXT NOT NULL,  [gak_mark] INTEGER NOT NULL DEFAULT "0",  [dok_pred] TEXT NOT NULL,  [dok_pred_num] VARCHAR(50) NOT NULL,  [school] TEXT NOT NULL,  [dok_pred_year] INTEGER NOT NULL DEFAULT "1900",  [uz_postupil] TEXT NOT NULL,  [uz_zakonchil] TEXT NOT NULL,  [postupil_god] INTEGER NOT NULL DEFAULT "1900",  [zakonchil_god] INTEGER NOT NULL DEFAULT "1900",  [srok_obuch] CHAR(100) NOT NULL DEFAULT "0",  [kvalify] TEXT NOT NULL,  [specialnost] TEXT NOT NULL,  [specialize] TEXT NOT NULL,  [prikaz_date] DATETIME NOT NULL DEFAULT "01.01.1900",  [prikaz_num] VARCHAR(50) NOT NULL,  [resh_date] DATE,  [vid_date] DATE,  [spec_kod] CHAR(12) DEFAULT 0000000,  [spec_sprav] CHAR(1) DEFAULT K,  [sex] CHAR(1) DEFAULT "-",  birthplace char(120) NOT NULL DEFAULT "",  resh_num char(20) NOT NULL DEFAULT "",  dok_pred_seria char(20) default "",  doc_pred_page_num integer default 1,  kvalifi_level char(100) default "",  kvalifi_level_text char(100) default "базового уровня",  podgotovka char(100) default "",  ZEGos char(10) default "0",  SrokGos char(20) default "0 недель",  AllProgrammHours integer default 0,  AllProgrammAudHours integer default 0,  diplomo char(100) default "" );

CREATE TABLE [kursovie] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [name] TEXT,
  [ball] INTEGER DEFAULT 0,
  [student_id] INTEGER
);

CREATE TABLE [gos_eks] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [name] TEXT,
  [ball] INTEGER DEFAULT 0,
  [student_id] INTEGER
);

CREATE TABLE [disciplines] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [name] TEXT,
  [zach_edinitsy] int default 0,
  [zach_edinitsy_f] float default 0,
  [time_all] INTEGER DEFAULT 0,
  [time_aud] INTEGER DEFAULT 0,
  [ball] INTEGER DEFAULT 0,
  [student_id] INTEGER
);

CREATE TABLE [facdisciplines] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [name] TEXT,
  [zach_edinitsy] int default 0,
  [zach_edinitsy_f] float default 0,
  [time_all] INTEGER DEFAULT 0,
  [time_aud] INTEGER DEFAULT 0,
  [ball] INTEGER DEFAULT 0,
  [student_id] INTEGER
);

CREATE TABLE [praktika] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [name] TEXT,
  [long] char(20) default "",
  [long_time] int default 0,
  [long_time_f] float default 0,
  [ball] INTEGER DEFAULT 0,
  [student_id] INTEGER
);

CREATE TABLE [notes] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT,
  [note] TEXT,
  [student_id] INTEGER
);

CREATE INDEX [kursovie_student] ON [kursovie] ([student_id]);
CREATE INDEX [gos_eks_student] ON [gos_eks] ([student_id]);
CREATE INDEX [disciplines_student] ON [disciplines] ([student_id]);
CREATE INDEX [facdisciplines_student] ON [facdisciplines] ([student_id]);
CREATE INDEX [praktika_student] ON [praktika] ([student_id]);
CREATE INDEX [notes_student] ON [notes] ([student_id]);

-- The base columns come first; the rest are those the properties reader adds to older
-- journals, with the same definitions.
CREATE TABLE [properties] (
  [template_name] TEXT,
  [uz_name] TEXT,
  [listtype] INTEGER,
  uz_place char(100) default "",
  uz_foreign_name char(255) default "",
  pract_units int default 0,
  director_fio char(100) default "",
  dekan_fio char(100) default "",
  predgak_fio char(100) default "",
  sekretar_fio char(100) default "",
  end_year int(2) default 2009,
  sort text default "",
  first_number int default 1
);
