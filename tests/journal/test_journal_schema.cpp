/*
 * Tests the upgrade of a journal's tables, the reading and saving of its properties, the supported
 * kinds and the reading of dates, directly on SQLite databases without a JournalFile. Cases start
 * from a hand-built old layout or from a copy of template.db3, run the code and compare columns,
 * declarations and rows through the small query helpers below. The upgrade is often run twice,
 * because it has to leave a current journal as it is. Text goes through TGradixZQuery, which
 * stores it as Windows-1251.
 */
#include "JournalFixtures.h"

#include "journal/JournalError.h"
#include "journal/JournalKind.h"
#include "journal/JournalProperties.h"
#include "journal/JournalSchema.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace JournalFixtures;

// Each case makes its databases in a folder of its own, so the short names such as old.db3 do not
// collide.
class TestJournalSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void upgradeOldJournal();
    void upgradeCopiesOldValuesOnce();
    void upgradeKeepsCurrentJournalAsItIs();
    void deletedCardsIdsAreNotGivenAgain();
    void upgradeFailsOnWhatItCannotRebuild_data();
    void upgradeFailsOnWhatItCannotRebuild();
    void nullsInRequiredColumnsGetDefaults();
    void templateIsAnEmptyCurrentJournal();

    void propertiesWithMissingColumns();
    void propertiesWithoutRow();
    void propertiesWithoutBaseColumnStopReading();
    void savePropertiesStoresTextAsIs();
    void savePropertiesRefusesBadNumbers();
    void kinds();
    void storedDates_data();
    void storedDates();

private:
    QString path(const QString &name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

namespace {
QStringList columnsOf(SQLite::Database &db, const QString &table)
{
    TGradixZQuery q(db);
    QStringList names;
    for (q.open(QStringLiteral("select name from pragma_table_info(?)"), {table}); !q.eof(); q.next())
        names << q.text(0);
    return names;
}

// Every row of every table as text, to compare a journal before and after.
QStringList dump(SQLite::Database &db)
{
    QStringList out;
    TGradixZQuery tables(db);
    QStringList names;
    // sqlite_sequence is left out, so a comparison of two dumps says nothing about the id
    // counters; deletedCardsIdsAreNotGivenAgain() covers those.
    for (tables.open("select name from sqlite_master where type='table' and name<>'sqlite_sequence' "
                     "order by name");
         !tables.eof(); tables.next())
        names << tables.text(0);
    TGradixZQuery q(db);
    for (const QString &t : names) {
        for (q.open("select * from " + t + " order by rowid"); !q.eof(); q.next()) {
            // Each value carries its column's name, so a renamed or moved column shows up as a
            // difference even when the values are equal.
            QStringList row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << q.columnName(i) + '=' + q.text(i);
            out << t + ": " + row.join('|');
        }
    }
    return out;
}

QString scalar(SQLite::Database &db, const QString &sql)
{
    TGradixZQuery q(db);
    q.open(sql);
    // The marker keeps a query without rows apart from one that returned empty text.
    return q.eof() ? QString("<no row>") : q.text(0);
}
} // namespace

// The `students` table of a current journal, word for word.
const char studentsStatement[] =
    "CREATE TABLE [students_tmp] (  [id] INTEGER PRIMARY KEY AUTOINCREMENT,  [FIO] VARCHAR(255) NOT NULL,  [dat_FIO] VARCHAR(255) NOT NULL,  [birth_date] DATETIME NOT NULL DEFAULT \"01.01.1900\",  [in_test] INTEGER NOT NULL DEFAULT \"0\",  [diplom_sn] VARCHAR(50) NOT NULL,  [diplom_otl] INTEGER NOT NULL DEFAULT \"0\",  [diplom_regnum] varchar(20) NOT NULL DEFAULT \"0\",  [diplom_dublikat] INTEGER NOT NULL DEFAULT \"0\",  [diplom_work] TEXT NOT NULL,  [diplom_mark] INTEGER NOT NULL DEFAULT \"0\",  [gak] TEXT NOT NULL,  [gak_mark] INTEGER NOT NULL DEFAULT \"0\",  [dok_pred] TEXT NOT NULL,  [dok_pred_num] VARCHAR(50) NOT NULL,  [school] TEXT NOT NULL,  [dok_pred_year] INTEGER NOT NULL DEFAULT \"1900\",  [uz_postupil] TEXT NOT NULL,  [uz_zakonchil] TEXT NOT NULL,  [postupil_god] INTEGER NOT NULL DEFAULT \"1900\",  [zakonchil_god] INTEGER NOT NULL DEFAULT \"1900\",  [srok_obuch] CHAR(100) NOT NULL DEFAULT \"0\",  [kvalify] TEXT NOT NULL,  [specialnost] TEXT NOT NULL,  [specialize] TEXT NOT NULL,  [prikaz_date] DATETIME NOT NULL DEFAULT \"01.01.1900\",  [prikaz_num] VARCHAR(50) NOT NULL,  [resh_date] DATE,  [vid_date] DATE,  [spec_kod] CHAR(12) DEFAULT 0000000,  [spec_sprav] CHAR(1) DEFAULT K,  [sex] CHAR(1) DEFAULT \"-\",  birthplace char(120) NOT NULL DEFAULT \"\",  resh_num char(20) NOT NULL DEFAULT \"\",  dok_pred_seria char(20) default \"\",  doc_pred_page_num integer default 1,  kvalifi_level char(100) default \"\",  kvalifi_level_text char(100) default \"базового уровня\",  podgotovka char(100) default \"\",  ZEGos char(10) default \"0\",  SrokGos char(20) default \"0 недель\",  AllProgrammHours integer default 0,  AllProgrammAudHours integer default 0,  diplomo char(100) default \"\" );";

// Every column as SQLite describes it: position, name, type, NOT NULL, default, key.
QStringList tableInfo(SQLite::Database &db, const QString &table)
{
    QStringList out;
    TGradixZQuery q(db);
    // "notnull" is quoted because it is also an SQLite keyword. ifnull() makes a column without a
    // default look different from one whose default is empty.
    for (q.open(QStringLiteral("select cid, name, type, \"notnull\", ifnull(dflt_value, '<null>'), pk "
                               "from pragma_table_info(?)"), {table});
         !q.eof(); q.next()) {
        QStringList fields;
        // The bound matches the six columns of the select above.
        for (int i = 0; i < 6; ++i)
            fields << q.value(i).toString();
        out << fields.join(u'|');
    }
    q.close();
    return out;
}

void TestJournalSchema::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
}

// Compares the rebuilt students table in three ways: column names against the template, each
// column's declaration against the reference statement, and the stored CREATE text itself. The
// rest checks that old cards keep their ids and values and that added columns hold their defaults.
void TestJournalSchema::upgradeOldJournal()
{
    create(path("old.db3"), oldJournal());
    SQLite::Database db(path("old.db3").toStdString(), SQLite::OPEN_READWRITE);
    UpgradeJournalSchema(db);

    SQLite::Database canonical(QString(GRADIX_BIN_DIR "/template.db3").toStdString());
    QCOMPARE(columnsOf(db, "students"), columnsOf(canonical, "students"));
    QCOMPARE(columnsOf(db, "students").size(), 44);

    // Types, defaults and NOT NULL exactly as the statement of a current journal has them.
    // Made through the journal's own query class, so its text is Windows-1251 like a journal's.
    SQLite::Database reference(":memory:", SQLite::OPEN_READWRITE);
    // Creates the table under its temporary name, students_tmp, which is why the comparisons below
    // ask the reference for that table.
    TGradixZQuery(reference).exec(QString::fromUtf8(studentsStatement));
    QCOMPARE(tableInfo(db, "students"), tableInfo(reference, "students_tmp"));
    QCOMPARE(tableInfo(canonical, "students"), tableInfo(reference, "students_tmp"));
    // The rebuilt table is created as students_tmp and then renamed, and SQLite writes the new
    // name into the stored text in double quotes. chopped(1) drops the closing semicolon, which
    // sqlite_master does not keep.
    QCOMPARE(scalar(db, "select sql from sqlite_master where name='students'"),
             QString::fromUtf8(studentsStatement).replace("[students_tmp]", "\"students\"").chopped(1));

    TGradixZQuery q(db);
    q.open("select * from students order by id");
    // The ids 5 and 9 have a gap between them. They must survive the rebuild as they are, because
    // the lists refer to cards by student_id.
    QCOMPARE(q.text("id"), "5");
    QCOMPARE(q.text("FIO"), "Иванов \"Иван\" О'Нил");
    QCOMPARE(q.value("vid_date").toDate(), QDate(2011, 6, 25));
    QCOMPARE(q.text("kvalifi_level_text"), "базового уровня");
    QCOMPARE(q.text("SrokGos"), "0 недель");
    QCOMPARE(q.text("ZEGos"), "0");
    QCOMPARE(q.text("doc_pred_page_num"), "1");
    q.next();
    QCOMPARE(q.text("id"), "9");
    QCOMPARE(q.text("kvalifi_level_text"), "базового уровня");
    q.close();

    // The fractional column is new and takes its first value from the old whole-number one.
    QCOMPARE(scalar(db, "select zach_edinitsy_f from disciplines"), "3");
    QCOMPARE(scalar(db, "select zach_edinitsy_f from facdisciplines"), "2");
    // In SQL, joining with a NULL gives NULL, so this one text also shows that none of the three
    // columns is NULL: an empty text, the whole number 0 and the real number 0.0.
    QCOMPARE(scalar(db, "select long || '/' || long_time || '/' || long_time_f from praktika"), "/0/0.0");
    // New rows go on after the highest id.
    run(db, {"insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, dok_pred_num, school, "
             "uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num) "
             "values ('Новый','','','','','','','','','','','','','')"});
    // The highest old id is 9, so the next card gets 10.
    QCOMPARE(scalar(db, "select max(id) from students"), "10");
}

void TestJournalSchema::upgradeCopiesOldValuesOnce()
{
    create(path("old.db3"), oldJournal());
    SQLite::Database db(path("old.db3").toStdString(), SQLite::OPEN_READWRITE);
    UpgradeJournalSchema(db);
    // Gives the old and the new column values that disagree, 7 and 2.5. If the second upgrade
    // copied again, 7 would replace the 2.5 entered later.
    run(db, {"update disciplines set zach_edinitsy=7, zach_edinitsy_f=2.5",
             "update praktika set long_time=4, long_time_f=1.5"});
    UpgradeJournalSchema(db);
    QCOMPARE(scalar(db, "select zach_edinitsy_f from disciplines"), "2.5");
    // The lists are found by card, not by reading the whole table.
    QCOMPARE(scalar(db, "select count(*) from sqlite_master where type='index' and name like '%_student_id'"), "6");
    TGradixZQuery plan(db);
    plan.open("explain query plan select * from disciplines where student_id=1");
    // The fourth column of EXPLAIN QUERY PLAN holds the readable description. A search that used
    // no index would be described as a scan.
    QVERIFY2(plan.text(3).contains("USING INDEX"), qPrintable(plan.text(3)));
    QCOMPARE(scalar(db, "select long_time_f from praktika"), "1.5");
}

// Fills several tables, using quotes, a semicolon and values that differ from the defaults, so
// that a needless rebuild which lost or reset something would show in the dump. Two upgrades in a
// row must change nothing.
void TestJournalSchema::upgradeKeepsCurrentJournalAsItIs()
{
    QVERIFY(QFile::copy(GRADIX_BIN_DIR "/template.db3", path("cur.db3")));
    SQLite::Database db(path("cur.db3").toStdString(), SQLite::OPEN_READWRITE);
    run(db, {R"(insert into students (id, FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, dok_pred_num,
                school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num, resh_date,
                ZEGos, SrokGos, kvalifi_level_text, diplomo, AllProgrammHours)
                values (42, 'Сидоров', 'Сидорову', 'БВ 1', 'Тема', 'Экзамен', 'Аттестат', '7', 'Школа 1',
                'Колледж', 'Школа', 'Бухгалтер', 'Экономика', 'Учёт', '1-к', '2012-06-30', '3',
                '2 недели', 'старший', 'с отличием', 4428))",
             "insert into disciplines (name, zach_edinitsy, zach_edinitsy_f, time_all, time_aud, ball, "
             "student_id) values ('История', 1, 1.5, 54, 20, 4, 42)",
             "insert into notes (note, student_id) values ('Примечание; \"с\" кавычками', 42)",
             "insert into properties (template_name, uz_name, listtype) values ('Экономика', 'Колледж', 3)"});
    const QStringList before = dump(db);
    const QStringList schemaBefore = columnsOf(db, "students");
    UpgradeJournalSchema(db);
    UpgradeJournalSchema(db);
    QCOMPARE(dump(db), before);
    QCOMPARE(columnsOf(db, "students"), schemaBefore);
}

// Each row uses one of the two inputs: raw bytes for a file that is no database, or statements for
// a database with the wrong tables. Empty content tells the test to take the statements.
void TestJournalSchema::upgradeFailsOnWhatItCannotRebuild_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("sql");
    QTest::newRow("students lacks birthplace")
        << QByteArray() << QStringList({"CREATE TABLE students (id INTEGER PRIMARY KEY, FIO TEXT)"});
    QTest::newRow("no students table") << QByteArray() << QStringList({"CREATE TABLE other (x)"});
    // 37 bytes repeated 200 times make 7400. The file must not be empty, because SQLite accepts an
    // empty file as a new database.
    QTest::newRow("not a database")
        << QByteArray("This is a text file, not a journal.\r\n").repeated(200) << QStringList();
}

void TestJournalSchema::upgradeFailsOnWhatItCannotRebuild()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, sql);
    if (content.isEmpty()) {
        create(path("bad.db3"), sql);
    } else {
        QFile f(path("bad.db3"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Opening succeeds even for the text file, since SQLite reads the header only with the first
    // statement. The failure therefore arises inside the upgrade, which has to report it as a
    // JournalError.
    SQLite::Database db(path("bad.db3").toStdString(), SQLite::OPEN_READWRITE);
    try {
        UpgradeJournalSchema(db);
        QFAIL("the upgrade should have failed");
    } catch (const JournalError &e) {
        QVERIFY(!e.text().isEmpty());
    }
}

// Older journals can hold NULL where the current table demands a value, and copying such rows
// unchanged would fail. The upgrade puts in the column's default, or empty text if it has none,
// and lists each repaired card with the fields concerned. Two of the four cards need it here.
void TestJournalSchema::nullsInRequiredColumnsGetDefaults()
{
    create(path("nulls.db3"), journalWithNulls());
    SQLite::Database db(path("nulls.db3").toStdString(), SQLite::OPEN_READWRITE);
    QList<RepairedCard> repaired;
    UpgradeJournalSchema(db, &repaired);

    QCOMPARE(repaired.size(), 2);
    QCOMPARE(repaired.at(0).id, 7);
    QCOMPARE(repaired.at(0).fio, "Сидорова Анна");
    QCOMPARE(repaired.at(0).fields, QStringList({"дата рождения", "номер приказа об отчислении"}));
    QCOMPARE(repaired.at(1).id, 8);
    QCOMPARE(repaired.at(1).fio, "");
    QCOMPARE(repaired.at(1).fields, QStringList({"фамилия, имя, отчество", "год поступления"}));

    QCOMPARE(scalar(db, "select count(*) from students"), "4");
    // Card 7 shows all three outcomes: birth_date gets its declared default, prikaz_num has none
    // and becomes empty, and dat_FIO had a value and keeps it.
    QCOMPARE(scalar(db, "select birth_date || '|' || prikaz_num || '|' || dat_FIO from students where id=7"),
             "01.01.1900||Сидоровой Анне");
    // quote() shows the stored type: '' is empty text and not NULL, and 1900 without quotes is a
    // number.
    QCOMPARE(scalar(db, "select quote(FIO) || '|' || quote(postupil_god) from students where id=8"), "''|1900");
    QCOMPARE(scalar(db, "select FIO from students where id=5"), "Иванов \"Иван\" О'Нил");
    // Nothing is left to repair the next time.
    UpgradeJournalSchema(db, &repaired);
    QVERIFY(repaired.isEmpty());
}

// New journals begin as this file, so it must hold no rows and already have the current layout.
void TestJournalSchema::templateIsAnEmptyCurrentJournal()
{
    SQLite::Database db(QString(GRADIX_BIN_DIR "/template.db3").toStdString());
    for (const QString &table : {"students", "kursovie", "gos_eks", "disciplines", "facdisciplines",
                                 "praktika", "notes", "properties"})
        QCOMPARE(scalar(db, "select count(*) from " + table), "0");
    QCOMPARE(columnsOf(db, "disciplines").mid(0, 1), QStringList({"id"}));
    QVERIFY(columnsOf(db, "properties").mid(0, 3) == QStringList({"template_name", "uz_name", "listtype"}));
    // Text in the empty journal is Windows-1251 like in every journal.
    QCOMPARE(scalar(db, "select dflt_value from pragma_table_info('students') where name='SrokGos'"),
             "\"0 недель\"");
}

// Reading properties also changes the table: columns that an old journal lacks are added. An entry
// that was in the settings beforehand stays if its column was missing, which the fio_dir line
// shows.
void TestJournalSchema::propertiesWithMissingColumns()
{
    create(path("old.db3"), oldJournal());
    SQLite::Database db(path("old.db3").toStdString(), SQLite::OPEN_READWRITE);
    TSettings props;
    props.SetValue("fio_dir", "kept: no column, no action");
    LoadJournalProperties(db, props);
    // For missing columns the first reading supplies values itself, among them sort=FIO. The
    // second reading takes what the added column holds, which for sort is empty, so the two
    // readings differ there.
    QCOMPARE(props.lines(), QStringList({"fio_dir=kept: no column, no action", "templ=Экономика",
                                         "uz_name=Колледж", "pract_units=0", "listtype=2",
                                         "end_year=2009", "sort=FIO", "first_number=1"}));
    const QStringList columns = columnsOf(db, "properties");
    for (const QString &c : {"uz_place", "uz_foreign_name", "pract_units", "director_fio", "dekan_fio",
                             "predgak_fio", "sekretar_fio", "end_year", "sort", "first_number"})
        QVERIFY2(columns.contains(c), qPrintable(c));

    // Read again: the added columns now give their defaults; empty ones have no entry.
    TSettings again;
    LoadJournalProperties(db, again);
    QCOMPARE(again.GetValue("end_year"), "2009");
    QCOMPARE(again.GetValue("first_number"), "1");
    QVERIFY(!again.contains("sort"));   // added empty: the main list comes in database order
    QVERIFY(!again.contains("fio_dir"));
}

// A table without a row gives no settings, but its missing columns are still added. Saving must
// then insert the row, as an update alone would change nothing.
void TestJournalSchema::propertiesWithoutRow()
{
    create(path("p.db3"), {"CREATE TABLE properties (template_name TEXT, uz_name TEXT, listtype INTEGER)"});
    SQLite::Database db(path("p.db3").toStdString(), SQLite::OPEN_READWRITE);
    TSettings props;
    LoadJournalProperties(db, props);
    QVERIFY(props.isEmpty());
    QVERIFY(columnsOf(db, "properties").contains("first_number"));

    props.SetValue("templ", "Право");
    props.SetValue("fio_dir", "Директоров Д.Д.");
    props.SetValue("end_year", "2013");
    props.SetValue("first_number", "15");
    props.SetValue("pract_units", "1");
    SaveJournalProperties(db, props);
    QCOMPARE(scalar(db, "select count(*) from properties"), "1");

    TSettings back;
    LoadJournalProperties(db, back);
    // The lines come in the order the columns are read and not in the order set above: pract_units
    // was set last and appears second.
    QCOMPARE(back.lines(), QStringList({"templ=Право", "pract_units=1", "fio_dir=Директоров Д.Д.",
                                        "end_year=2013", "first_number=15"}));
}

// Here uz_name is missing, one of the columns that are not added on reading. templ is read before
// it and stays in the settings, while listtype comes after it and is never reached.
void TestJournalSchema::propertiesWithoutBaseColumnStopReading()
{
    create(path("p.db3"), {"CREATE TABLE properties (template_name TEXT, listtype INTEGER)",
                           "INSERT INTO properties VALUES ('Право', 3)"});
    SQLite::Database db(path("p.db3").toStdString(), SQLite::OPEN_READWRITE);
    TSettings props;
    QVERIFY_THROWS_EXCEPTION(JournalError, LoadJournalProperties(db, props));
    QCOMPARE(props.lines(), QStringList({"templ=Право"}));
}

void TestJournalSchema::savePropertiesStoresTextAsIs()
{
    QVERIFY(QFile::copy(GRADIX_BIN_DIR "/template.db3", path("t.db3")));
    SQLite::Database db(path("t.db3").toStdString(), SQLite::OPEN_READWRITE);
    run(db, {"insert into properties (template_name, uz_name, listtype) values ('', '', 3)"});
    TSettings props;
    LoadJournalProperties(db, props);
    props.SetValue("uz_name", "ГБОУ \"Колледж\" им. О'Нила");
    // The value equals the name of a column on purpose: it has to be stored as plain text and not
    // be taken for the column.
    props.SetValue("uz_place", "sort");
    props.SetValue("listtype", "5"); // never written here
    SaveJournalProperties(db, props);
    TSettings back;
    LoadJournalProperties(db, back);
    QCOMPARE(back.GetValue("uz_name"), "ГБОУ \"Колледж\" им. О'Нила");
    QCOMPARE(back.GetValue("uz_place"), "sort");
    QCOMPARE(back.GetValue("listtype"), "3");
    // The stored bytes are Windows-1251.
    QCOMPARE(scalar(db, "select hex(substr(uz_name, 1, 1)) from properties"), "C3");
}

// A field that must hold a number is refused both with a letter in it and when empty. The valid
// new uz_name set alongside must not be stored either, so a refused save leaves the row as it was.
void TestJournalSchema::savePropertiesRefusesBadNumbers()
{
    create(path("old.db3"), oldJournal());
    SQLite::Database db(path("old.db3").toStdString(), SQLite::OPEN_READWRITE);
    TSettings props;
    LoadJournalProperties(db, props);
    props.SetValue("uz_name", "Другое");
    props.SetValue("end_year", "20x3");
    QVERIFY_THROWS_EXCEPTION(JournalError, SaveJournalProperties(db, props));
    props.SetValue("end_year", "");
    QVERIFY_THROWS_EXCEPTION(JournalError, SaveJournalProperties(db, props));
    QCOMPARE(scalar(db, "select uz_name from properties"), "Колледж");
}

// Runs over 0 to 6 so that the neighbours of the supported kinds 2 and 3 are covered too. A number
// without a caption gives an empty string.
void TestJournalSchema::kinds()
{
    QCOMPARE(JournalKind::caption(3), "Журнал группы СПО (дипломы)");
    QCOMPARE(JournalKind::caption(6), QString());
    for (int k = 0; k <= 6; ++k)
        QCOMPARE(JournalKind::isSupported(k), k == 2 || k == 3);
}

// A date column reads as a date in either stored form (a time after it ignored), and as
// the stored text when that is no real date.
void TestJournalSchema::storedDates_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("read");
    QTest::newRow("iso") << "2004-05-12" << QVariant(QDate(2004, 5, 12));
    QTest::newRow("dotted") << "12.05.2004" << QVariant(QDate(2004, 5, 12));
    // The part after the date is dropped, so "12.05.2004 10:30" reads as 12 May 2004. The rows
    // with no real date come back unchanged as text, so odd input is not lost.
    QTest::newRow("with a time") << "12.05.2004 10:30" << QVariant(QDate(2004, 5, 12));
    QTest::newRow("impossible") << "31.02.2004" << QVariant(QString("31.02.2004"));
    QTest::newRow("month out of range") << "2004-13-01" << QVariant(QString("2004-13-01"));
    QTest::newRow("not digits") << "ab.cd.efgh" << QVariant(QString("ab.cd.efgh"));
    QTest::newRow("empty") << "" << QVariant(QString(""));
}

// The column is declared DATE, as in a journal. SQLite keeps these strings as text, so the
// conversion happens on reading, and comparing QVariants checks the type as well as the value.
void TestJournalSchema::storedDates()
{
    QFETCH(QString, stored);
    QFETCH(QVariant, read);
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE);
    TGradixZQuery q(db);
    q.exec("create table t (d DATE)");
    q.exec("insert into t values (?)", {stored});
    q.open("select d from t");
    QCOMPARE(q.value(0), read);
}

QTEST_GUILESS_MAIN(TestJournalSchema)
#include "test_journal_schema.moc"

void TestJournalSchema::deletedCardsIdsAreNotGivenAgain()
{
    // Cards up to 100 were made and the last ones deleted by an older program, which left
    // card 100's lists and register row behind.
    QVERIFY(QFile::copy(GRADIX_BIN_DIR "/template.db3", path("ids.db3")));
    // QFile::copy() carries the permissions over, so a write-protected template would give a copy
    // that cannot be changed.
    QFile::setPermissions(path("ids.db3"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    SQLite::Database db(path("ids.db3").toStdString(), SQLite::OPEN_READWRITE);
    const QString card = "insert into students (id, FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, dok_pred_num, "
                         "school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num) "
                         "values (%1, '%2','','','','','','','','','','','','','')";
    // Brings the copy up to date first, so that the inserts below, the one into frdo included,
    // meet the current tables.
    UpgradeJournalSchema(db);
    run(db, {card.arg(1).arg("Первый"), card.arg(2).arg("Второй"), card.arg(100).arg("Удалённый"),
             "insert into disciplines (name, ball, student_id) values ('Математика', 5, 100)",
             "insert into disciplines (name, ball, student_id) values ('История', 4, 100)",
             "insert into notes (note, student_id) values ('Своё', 2)",
             "insert into frdo (student_id, snils) values (100, '112-233-445 95')",
             "delete from students where id=100"});
    // With AUTOINCREMENT, SQLite remembers the highest id ever given, so deleting card 100 leaves
    // the counter at 100.
    QCOMPARE(scalar(db, "select seq from sqlite_sequence where name='students'"), "100");

    QList<OrphanRows> orphans;
    UpgradeJournalSchema(db, nullptr, &orphans);
    QCOMPARE(scalar(db, "select seq from sqlite_sequence where name='students'"), "100");
    // One entry for each list concerned: two rows among the disciplines and one in frdo. The note
    // belongs to card 2, which still exists, so it is neither reported nor removed.
    QCOMPARE(orphans.size(), 2);
    QCOMPARE(orphans.at(0).list, "дисциплины");
    QCOMPARE(orphans.at(0).cardId, 100);
    QCOMPARE(orphans.at(0).count, 2);
    QCOMPARE(orphans.at(1).list, "сведения для ФИС ФРДО");
    QCOMPARE(orphans.at(1).count, 1);

    run(db, {"insert into students (FIO, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, dok_pred_num, school, "
             "uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num) "
             "values ('Новый','','','','','','','','','','','','','')"});
    // Cards 1 and 2 remain, so counting on from the highest existing id would give 3; the counter
    // gives 101.
    QCOMPARE(scalar(db, "select max(id) from students"), "101");
    QCOMPARE(scalar(db, "select count(*) from disciplines"), "0");
    QCOMPARE(scalar(db, "select count(*) from frdo"), "0");
    QCOMPARE(scalar(db, "select count(*) from notes where student_id=2"), "1");
    // The list is passed in with its two old entries and must come back empty, as the rows were
    // removed the time before.
    UpgradeJournalSchema(db, nullptr, &orphans);
    QVERIFY(orphans.isEmpty());
}
