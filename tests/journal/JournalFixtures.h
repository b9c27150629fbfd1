#pragma once

#include "journal/TGradixZQuery.h"

#include <QFile>
#include <QStringList>

#include <SQLiteCpp/Database.h>

// Small journals built from SQL in the tests; text goes in as the program writes it.
namespace JournalFixtures {

inline void run(SQLite::Database &db, const QStringList &statements)
{
    TGradixZQuery q(db);
    for (const QString &sql : statements)
        q.exec(sql);
}

inline void create(const QString &path, const QStringList &statements)
{
    QFile::remove(path);
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    run(db, statements);
}

// A current, writable journal at `path`, made from the build's empty journal, with
// `statements` run on it.
inline QString templateJournal(const QString &path, const QStringList &statements)
{
    QFile::remove(path);
    if (!QFile::copy(GRADIX_BIN_DIR "/template.db3", path))
        qFatal("no template.db3");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    run(db, statements);
    return path;
}

// Puts `scratch` and its companion file ("-journal", "-wal") where `path` and its own lie.
inline void putInPlace(const QString &scratch, const QString &path, const QString &companion)
{
    QFile::remove(path);
    QFile::remove(path + companion);
    QFile::copy(scratch, path);
    QFile::copy(scratch + companion, path + companion);
}

// The lock file a colleague's program on another computer keeps beside the journal at
// `path` (a process here cannot tell whether it still runs); false when it cannot be made.
inline bool holdOnAnotherComputer(const QString &path)
{
    QFile lock(path + QStringLiteral(".lock"));
    return lock.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && lock.write("user=petrova\ncomputer=KANC-2\ntime=2026-12-15T09:00:00Z\npid=1\n") > 0;
}

// What another SQLite program leaves when it stops in the middle of `statements` (one
// transaction, large enough to be written into the file before its end): the file at
// `path` half-written and its hot rollback journal beside it.
inline void leaveHotJournal(const QString &path, const QStringList &statements)
{
    const QString scratch = path + QStringLiteral(".writing");
    QFile::remove(scratch);
    QFile::copy(path, scratch);
    {
        SQLite::Database db(scratch.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA cache_size=10");
        db.exec("BEGIN");
        run(db, statements);
        // The program "stops" here: its files as they are now are what it leaves.
        putInPlace(scratch, path, QStringLiteral("-journal"));
        db.exec("ROLLBACK");
    }
    QFile::remove(scratch);
}

// What another SQLite program leaves when it keeps the journal in write-ahead-log mode and
// ends before folding its log in: the file as before `statements` and its log beside it.
inline void leaveWriteAheadLog(const QString &path, const QStringList &statements)
{
    const QString scratch = path + QStringLiteral(".writing");
    QFile::remove(scratch);
    QFile::copy(path, scratch);
    {
        SQLite::Database db(scratch.toStdString(), SQLite::OPEN_READWRITE);
        db.exec("PRAGMA journal_mode=WAL");
        db.exec("PRAGMA wal_autocheckpoint=0");
        run(db, statements);
        putInPlace(scratch, path, QStringLiteral("-wal"));
    }
    QFile::remove(scratch);
}

inline QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A journal of an early version: `students` lacks the ten columns the upgrade adds,
// the credit units and practice durations are whole numbers only.
inline QStringList oldJournal()
{
    return {
        R"(CREATE TABLE students (id INTEGER PRIMARY KEY AUTOINCREMENT, FIO VARCHAR(255) NOT NULL,
            dat_FIO VARCHAR(255) NOT NULL, birth_date DATETIME NOT NULL DEFAULT "01.01.1900",
            in_test INTEGER NOT NULL DEFAULT "0", diplom_sn VARCHAR(50) NOT NULL,
            diplom_otl INTEGER NOT NULL DEFAULT "0", diplom_regnum varchar(20) NOT NULL DEFAULT "0",
            diplom_dublikat INTEGER NOT NULL DEFAULT "0", diplom_work TEXT NOT NULL,
            diplom_mark INTEGER NOT NULL DEFAULT "0", gak TEXT NOT NULL, gak_mark INTEGER NOT NULL DEFAULT "0",
            dok_pred TEXT NOT NULL, dok_pred_num VARCHAR(50) NOT NULL, school TEXT NOT NULL,
            dok_pred_year INTEGER NOT NULL DEFAULT "1900", uz_postupil TEXT NOT NULL, uz_zakonchil TEXT NOT NULL,
            postupil_god INTEGER NOT NULL DEFAULT "1900", zakonchil_god INTEGER NOT NULL DEFAULT "1900",
            srok_obuch CHAR(100) NOT NULL DEFAULT "0", kvalify TEXT NOT NULL, specialnost TEXT NOT NULL,
            specialize TEXT NOT NULL, prikaz_date DATETIME NOT NULL DEFAULT "01.01.1900",
            prikaz_num VARCHAR(50) NOT NULL, resh_date DATE, vid_date DATE, spec_kod CHAR(12) DEFAULT 0000000,
            spec_sprav CHAR(1) DEFAULT K, sex CHAR(1) DEFAULT "-", birthplace char(120) NOT NULL DEFAULT "",
            resh_num char(20) NOT NULL DEFAULT ""))",
        "CREATE TABLE kursovie (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, ball INTEGER, student_id INTEGER)",
        "CREATE TABLE gos_eks (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, ball INTEGER, student_id INTEGER)",
        "CREATE TABLE disciplines (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, zach_edinitsy INTEGER, "
        "time_all INTEGER, time_aud INTEGER, ball INTEGER, student_id INTEGER)",
        "CREATE TABLE facdisciplines (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, zach_edinitsy INTEGER, "
        "time_all INTEGER, time_aud INTEGER, ball INTEGER, student_id INTEGER)",
        "CREATE TABLE praktika (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, ball INTEGER, student_id INTEGER)",
        "CREATE TABLE notes (id INTEGER PRIMARY KEY AUTOINCREMENT, note TEXT, student_id INTEGER)",
        "CREATE TABLE properties (template_name TEXT, uz_name TEXT, listtype INTEGER)",
        R"(INSERT INTO students (id, FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, dok_pred_num, school,
            uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num, vid_date)
            VALUES (5, 'Иванов "Иван" О''Нил', 'Иванову', 'АБ 123', 'Работа', '', 'Аттестат', '1', 'Школа',
            '', '', 'Техник', 'Экономика', '', '12-к', '2011-06-25'))",
        R"(INSERT INTO students (id, FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, dok_pred_num, school,
            uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num)
            VALUES (9, 'Петрова Анна', '', '', '', '', '', '', '', '', '', '', '', '', ''))",
        "INSERT INTO disciplines (name, zach_edinitsy, time_all, time_aud, ball, student_id) "
        "VALUES ('Математика', 3, 108, 54, 5, 5)",
        "INSERT INTO facdisciplines (name, zach_edinitsy, time_all, time_aud, ball, student_id) "
        "VALUES ('Логика', 2, 72, 36, 6, 5)",
        "INSERT INTO praktika (name, ball, student_id) VALUES ('Учебная', 5, 5)",
        "INSERT INTO properties VALUES ('Экономика', 'Колледж', 2)",
    };
}

// An old journal whose `students` was made without NOT NULL and holds cards with no
// value (NULL) where the current layout requires one: card 7 lacks its birth date and
// order number, card 8 its name and year of admission.
inline QStringList journalWithNulls()
{
    QStringList sql = oldJournal();
    sql.first().replace(QStringLiteral(" NOT NULL"), QString());
    sql << R"(INSERT INTO students (id, FIO, dat_FIO, birth_date, diplom_sn, diplom_work, gak, dok_pred,
            dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num)
            VALUES (7, 'Сидорова Анна', 'Сидоровой Анне', NULL, 'АБ 7', '', '', '', '', '', '', '', '', '', '', NULL))"
        << R"(INSERT INTO students (id, FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, dok_pred_num, school,
            uz_postupil, uz_zakonchil, postupil_god, kvalify, specialnost, specialize, prikaz_num)
            VALUES (8, NULL, '', 'АБ 8', '', '', '', '', '', '', '', NULL, '', '', '', '1-к'))";
    return sql;
}

} // namespace JournalFixtures
