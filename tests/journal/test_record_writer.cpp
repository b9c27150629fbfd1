/*
 * Qt Test checks of how card text becomes database rows, run against a real SQLite journal copied
 * from a template. Text of the form name=value is mapped to column names led by a type letter,
 * converted by that letter, bound to statements and then read back with separate queries. The init
 * and cleanup slots surround each test with a new database, so the tests share no rows and may
 * rely on ids starting at 1. The SQL traced on the connection lets some tests check the statement
 * texts themselves as well as the stored results.
 */
#include "JournalFixtures.h"

#include "core/InstallFolder.h"
#include "journal/CardListTables.h"
#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/KeptStatements.h"
#include "journal/RecordWriter.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace JournalFixtures;

class TestRecordWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // Qt Test pairs this slot with convertValue by the _data suffix and runs convertValue once for
    // each row added here.
    void convertValue_data();
    void convertValue();
    void mapCardFields();
    void splitPreparedList();
    void fieldTypeMapOfInstallation();

    void insertAndUpdateStudentRow();
    void writingWithoutColumnsFails();
    void childRows();
    void childRowErrors();
    void deleteRowsUnderACard();
    void transactionStatementsByProtocol();
    void keptStatementsAreReused();

private:
    QString scalar(const QString &sql);
    QStringList rows(const QString &sql);

    // Members are destroyed in reverse order, so the query goes before the database and the
    // database before the folder that holds its file.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<SQLite::Database> db_;
    std::unique_ptr<TGradixZQuery> q_;
    // The connection holds this list's address as its trace context, so the list must outlive db_;
    // cleanup closes the connection while the list still exists.
    QStringList trace_;
};

namespace {
// For SQLITE_TRACE_STMT, SQLite passes the statement text before parameters are filled in, so
// bound values show up in the trace as placeholders.
int traceStatement(unsigned, void *context, void *, void *sql)
{
    static_cast<QStringList *>(context)->append(QString::fromUtf8(static_cast<const char *>(sql)));
    return 0;
}

// Adds the lines in the given order and leaves out no repeated names or lines without "=", since
// several tests depend on such input reaching the writer.
TSettings list(const QStringList &lines)
{
    TSettings s;
    for (const QString &l : lines)
        s.AddLine(l);
    return s;
}

// The student fields every row needs (NOT NULL without a default).
TSettings requiredColumns(const QString &fio)
{
    // Empty text is not NULL in SQLite, so these columns pass their constraints with nothing after
    // the "=". The leading T is the type letter, not part of the column name.
    return list({"TFIO=" + fio, "Tdat_FIO=", "Tdiplom_sn=", "Tdiplom_work=", "Tgak=", "Tdok_pred=",
                 "Tdok_pred_num=", "Tschool=", "Tuz_postupil=", "Tuz_zakonchil=", "Tkvalify=",
                 "Tspecialnost=", "Tspecialize=", "Tprikaz_num="});
}
} // namespace

void TestRecordWriter::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    const QString path = dir_->filePath("j.db3");
    QVERIFY(QFile::copy(GRADIX_BIN_DIR "/template.db3", path));
    // QFile::copy carries over the source's permissions, so a read-only template would give a copy
    // that cannot be opened for writing.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db_ = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE);
    q_ = std::make_unique<TGradixZQuery>(*db_);
    trace_.clear();
    // Tracing starts after the connection is open and covers the tests' own queries too; a test
    // that compares the whole trace clears it first.
    sqlite3_trace_v2(db_->getHandle(), SQLITE_TRACE_STMT, traceStatement, &trace_);
}

// The query refers to the connection and must go first. The folder is removed when the next init
// replaces dir_, by which time the file is closed.
void TestRecordWriter::cleanup()
{
    q_.reset();
    db_.reset();
    // The installation path is static state shared by the whole process, so a test that sets it
    // would otherwise affect the ones after it.
    InstallFolder::setPath({});
}

QString TestRecordWriter::scalar(const QString &sql)
{
    TGradixZQuery q(*db_);
    q.open(sql);
    // The marker tells a result without rows apart from a first column that is empty.
    return q.eof() ? QString("<no row>") : q.text(0);
}

// Returns one string per row with the columns joined by "|". NULL and empty text look the same
// here, which is why some queries also select typeof.
QStringList TestRecordWriter::rows(const QString &sql)
{
    QStringList out;
    TGradixZQuery q(*db_);
    for (q.open(sql); !q.eof(); q.next()) {
        QStringList row;
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.text(i);
        out << row.join('|');
    }
    return out;
}

void TestRecordWriter::convertValue_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QVariant>("bound");
    QTest::newRow("D no date") << QChar('D') << "01.01.1900" << QVariant("1900-01-01");
    QTest::newRow("D date") << QChar('D') << "25.06.2011" << QVariant("2011-06-25");
    QTest::newRow("D other separators") << QChar('D') << "25-06-2011" << QVariant("2011-06-25");
    QTest::newRow("D empty") << QChar('D') << "" << QVariant("1900-01-01");
    // Eight digits are read as day, month and year: 01, 02, 2003 gives 2003-02-01.
    QTest::newRow("D typed without dots") << QChar('D') << "01022003" << QVariant("2003-02-01");
    // 2011 is not a leap year, so 29 February is no date, and the text is passed on unchanged
    // instead of being moved to a nearby day.
    QTest::newRow("D no real day is kept as it stands") << QChar('D') << "29.02.2011" << QVariant("29.02.2011");
    QTest::newRow("D short text is not cut up") << QChar('D') << "1.2" << QVariant("1.2");
    // The expected value is empty text, neither 0 nor NULL, so a number left blank stays distinct
    // from a typed zero.
    QTest::newRow("I empty stays empty") << QChar('I') << "" << QVariant(QString(""));
    QTest::newRow("I blank stays empty") << QChar('I') << " " << QVariant(QString(""));
    QTest::newRow("I number") << QChar('I') << "2011" << QVariant(qlonglong(2011));
    QTest::newRow("I position") << QChar('I') << "-1" << QVariant(qlonglong(-1));
    QTest::newRow("I not a number stays text") << QChar('I') << "12 нед." << QVariant("12 нед.");
    QTest::newRow("B НЕТ") << QChar('B') << "НЕТ" << QVariant(qlonglong(0));
    // The match with НЕТ is exact: upper case gives 0, while lower case and empty text both give
    // 1.
    QTest::newRow("B other case") << QChar('B') << "нет" << QVariant(qlonglong(1));
    QTest::newRow("B empty") << QChar('B') << "" << QVariant(qlonglong(1));
    QTest::newRow("A В") << QChar('A') << "В" << QVariant(qlonglong(0));
    QTest::newRow("A other") << QChar('A') << "Д" << QVariant(qlonglong(1));
    QTest::newRow("T quotes") << QChar('T') << "О'Нил \"мл.\"" << QVariant("О'Нил \"мл.\"");
    // A letter without a conversion leaves the value alone, even when the text looks like a date.
    QTest::newRow("unknown letter") << QChar('X') << "01.02.2003" << QVariant("01.02.2003");
}

void TestRecordWriter::convertValue()
{
    QFETCH(QChar, letter);
    QFETCH(QString, value);
    QFETCH(QVariant, bound);
    const QVariant v = RecordWriter::convertValue(letter, value);
    // Types are compared separately because QVariant equality accepts numbers of different types
    // with the same value, and the type decides how SQLite is given the value.
    QCOMPARE(v.typeId(), bound.typeId());
    QCOMPARE(v, bound);
}

void TestRecordWriter::mapCardFields()
{
    const TSettings map = list({"FIOEdit=TFIO", "FIO=TFIO", "SexBox=Tsex", "VidDateEdit=Dvid_date",
                                "Other=TOther"});
    // FIOEdit and FIO lead to the same column: it stays where first met; the first
    // non-empty value wins over a later empty one, a later non-empty value replaces it.
    TSettings columns = list({"stale=1"});
    // With true as the third argument the old contents are dropped, so "stale=1" is gone. SexBox
    // creates its column even with an empty value, while the unmapped name and the line without a
    // name add nothing.
    RecordWriter::MapCardFields(list({"SexBox=", "FIOEdit=Иванов", "Unmapped=x", "no name line",
                                      "FIO=", "vidDateEdit=25.06.2011"}),
                                columns, true, map);
    QCOMPARE(columns.lines(), QStringList({"Tsex=", "TFIO=Иванов", "Dvid_date=25.06.2011"}));

    // With false the existing columns stay in place and are updated where they stand: Tsex is
    // filled at position one, TFIO is replaced at position two, and the date is untouched.
    RecordWriter::MapCardFields(list({"FIO=Петров", "SexBox=М"}), columns, false, map);
    QCOMPARE(columns.lines(), QStringList({"Tsex=М", "TFIO=Петров", "Dvid_date=25.06.2011"}));

    // Names match in any letter case, Cyrillic too; of repeated map names the first counts.
    RecordWriter::MapCardFields(list({"ПРИКАЗ=12-к", "Sexbox=Ж"}), columns, false,
                                list({"Приказ=Tprikaz_num", "приказ=Tother", "SEXBOX=TSEX"}));
    // The map's TSEX finds the existing Tsex column, whose spelling and place are kept. ПРИКАЗ
    // takes Tprikaz_num from the first matching map line, not Tother from the second.
    QCOMPARE(columns.lines(), QStringList({"Tsex=Ж", "TFIO=Петров", "Dvid_date=25.06.2011", "Tprikaz_num=12-к"}));
}

void TestRecordWriter::splitPreparedList()
{
    TSettings columns, card;
    // A leading underscore marks card data: _Disc_1_1 goes to the card as Disc_1_1, while the
    // other lines keep their order in columns.
    RecordWriter::SplitPreparedList(list({"TFIO=Иванов", "_DiscCount=1", "_Disc_1_1=Право", "Dbirth_date=01.02.2000"}),
                                    columns, card);
    QCOMPARE(columns.lines(), QStringList({"TFIO=Иванов", "Dbirth_date=01.02.2000"}));
    QCOMPARE(card.GetValue("DiscCount"), "1");
    QCOMPARE(card.GetValue("Disc_1_1"), "Право");
}

void TestRecordWriter::fieldTypeMapOfInstallation()
{
    // The map is read from the installation folder, so the path must be set before
    // readFieldTypeMap and the LoadSection calls below.
    InstallFolder::setPath(GRADIX_BIN_DIR);
    const TSettings map = RecordWriter::readFieldTypeMap();
    QCOMPARE(map.count(), 42);
    QCOMPARE(map.GetValue("FIOEdit"), "TFIO");
    QCOMPARE(map.GetValue("VidDateEdit"), "Dvid_date");
    QCOMPARE(map.GetValue("AllProgrammAudEdit"), "IAllProgrammAudHours");
    QStringList dates;
    for (int i = 0; i < map.count(); ++i) {
        // The first character of a mapped value is the type letter and mid(1) is the column:
        // Dvid_date is the date column vid_date.
        if (map.value(i).startsWith('D'))
            dates << map.value(i).mid(1);
    }
    QCOMPARE(dates, QStringList({"birth_date", "resh_date", "vid_date", "prikaz_date"}));
    // Every mapped column exists in a journal.
    for (int i = 0; i < map.count(); ++i)
        QVERIFY2(scalar("select count(*) from pragma_table_info('students') where name='" +
                        map.value(i).mid(1) + "'") == "1", qPrintable(map.line(i)));

    TSettings csv;
    csv.LoadSection("csv.ini", "main");
    QCOMPARE(csv.lines().mid(0, 8), QStringList({"FIO=TFIO", "SEX=Tsex", "DFIO=Tdat_FIO", "BIRTH=Dbirth_date",
                                                 "SNILS=Tfrdo.snils", "OKSM=Tfrdo.oksm", "FORMA=Tfrdo.study_form",
                                                 "FINANS=Tfrdo.finance"}));
    // The rest of the register's fields follow, so older files keep their meaning.
    for (const QString &line : csv.lines().mid(8))
        QVERIFY2(line.contains("=Tfrdo."), qPrintable(line));
    TSettings excel;
    excel.LoadSection("import.ini", "main");
    QCOMPARE(excel.GetValue("Дата рождения"), "Dbirth_date");
    QCOMPARE(excel.GetValue("№ протокола ГАК"), "Tresh_num");
}

void TestRecordWriter::insertAndUpdateStudentRow()
{
    RecordWriter writer(*q_);
    // Quotes, a semicolon and SQL words in the name would break or alter the statement if the
    // value were pasted into its text.
    TSettings columns = requiredColumns("Иванов \"Иван\" О'Нил; drop table students");
    columns.AddLine("Dvid_date=25.06.2011");
    columns.AddLine("Dbirth_date=01.01.1900");
    columns.AddLine("Ipostupil_god=");
    columns.AddLine("Idiplom_mark=3");
    const QString id = writer.InsertStudentRow(columns);
    QCOMPARE(id, "1");
    QCOMPARE(writer.InsertStudentRow(requiredColumns("Второй")), "2");

    // The empty postupil_god is stored as text, as typeof shows; it becomes neither NULL nor the
    // column's default.
    QCOMPARE(rows("select FIO, vid_date, typeof(vid_date), birth_date, postupil_god, typeof(postupil_god), "
                  "diplom_mark from students where id=1"),
             QStringList({"Иванов \"Иван\" О'Нил; drop table students|2011-06-25|text|1900-01-01||text|3"}));

    // An update touches just the columns it lists, so vid_date of the first row survives. The
    // second row's 1900 comes from the table's default, as its insert did not name postupil_god.
    writer.UpdateStudentRow(id, list({"TFIO=Петров", "Ipostupil_god=2008"}));
    QCOMPARE(rows("select FIO, postupil_god, vid_date from students order by id"),
             QStringList({"Петров|2008|2011-06-25", "Второй|1900|"}));
    // No value ever travels in the SQL text.
    for (const QString &sql : trace_)
        QVERIFY2(!sql.contains("Иванов") && !sql.contains("2011"), qPrintable(sql));
}

void TestRecordWriter::writingWithoutColumnsFails()
{
    RecordWriter writer(*q_);
    QVERIFY_THROWS_EXCEPTION(JournalError, writer.InsertStudentRow(TSettings()));

    // An update that maps no column (a missing or empty sql.ini) must not pass for a save.
    const QString id = writer.InsertStudentRow(requiredColumns("Иванов"));
    TSettings unnamedOnly;
    // A line without "=" makes the list non-empty yet names no column, so a check for an empty
    // list alone would let this update through.
    unnamedOnly.AddLine("без имени");
    for (const TSettings &columns : {TSettings(), unnamedOnly}) {
        try {
            writer.UpdateStudentRow(id, columns);
            // QFAIL sits inside the try block because the handler must inspect the message, which
            // the exception macro does not offer.
            QFAIL("update without columns should fail");
        } catch (const JournalError &e) {
            QVERIFY2(e.text().contains("sql.ini"), qPrintable(e.text()));
        }
    }
    QCOMPARE(scalar("select FIO from students"), "Иванов");
    // The table is emptied so that the final count of 0 proves the failed insert left no row
    // behind.
    q_->exec("delete from students");

    // A NOT NULL column without a value fails with the database's message.
    try {
        writer.InsertStudentRow(list({"TFIO=Иванов"}));
        QFAIL("insert should fail");
    } catch (const JournalError &e) {
        QVERIFY2(e.text().contains("NOT NULL"), qPrintable(e.text()));
    }
    QCOMPARE(scalar("select count(*) from students"), "0");
}

void TestRecordWriter::childRows()
{
    RecordWriter writer(*q_);
    // A list is described by its count and by cells named list_row_column. The count rules: with
    // KursCount=0 the Kurs cell is ignored, and gos_eks, which has no count here, gets no rows.
    const TSettings card = list({
        "KursCount=0", "Kurs_1_1=не пишется",
        "DiscCount=2", "Disc_1_1=Математика", "Disc_1_2=2,5", "Disc_1_3=90", "Disc_1_4=", "Disc_1_5=5",
        "Disc_2_1=\"Право\" и 'этика'", "Disc_1_1=повтор: первая строка имени в силе",
        "Disc_02_5=не та запись номера строки", "DISC_2_3_1=не ячейка",
        "FacDiscCount=1", "FacDisc_1_1=Логика", "FacDisc_1_2=1", "FacDisc_1_5=6",
        "PractCount=1", "pract_1_1=Учебная", "Pract_1_2=1,5 з.е.", "PRACT_1_3=1,5", "Pract_1_4=4",
        "PrimCount=1", "Prim_1_1=Примечание",
    });
    writer.InsertChildRows(card, "7");
    QCOMPARE(scalar("select count(*) from kursovie"), "0");
    QCOMPARE(scalar("select count(*) from gos_eks"), "0");
    // "2,5" becomes the real number 2.5, the blank Disc_1_4 becomes 0, and so do the cells the
    // second row lacks. Disc_02_5 and DISC_2_3_1 do not match a cell name, so that row's ball
    // stays 0.
    QCOMPARE(rows("select name, zach_edinitsy_f, typeof(zach_edinitsy_f), time_all, time_aud, ball, student_id "
                  "from disciplines order by id"),
             QStringList({"Математика|2.5|real|90|0|5|7", "\"Право\" и 'этика'|0|real|0|0|0|7"}));
    QCOMPARE(rows("select name, zach_edinitsy_f, ball from facdisciplines"), QStringList({"Логика|1|6"}));
    // Cell names match in any letter case. The second cell is kept as typed, "1,5 з.е.", while the
    // third is turned into the number 1.5.
    QCOMPARE(rows("select name, long, long_time_f, ball from praktika"), QStringList({"Учебная|1,5 з.е.|1.5|4"}));
    QCOMPARE(rows("select note, typeof(student_id) from notes"), QStringList({"Примечание|integer"}));
}

void TestRecordWriter::childRowErrors()
{
    // The second discipline's mark "отл." is not a number, which stops the writing halfway through
    // the list.
    const TSettings card = list({"GosCount=1", "Gos_1_1=Экзамен", "Gos_1_2=5",
                                 "DiscCount=3", "Disc_1_1=Первая", "Disc_2_1=Вторая", "Disc_2_5=отл.",
                                 "Disc_3_1=Третья", "PrimCount=x", "Prim_1_1=пропущено",
                                 "PractCount=1", "Pract_1_1=Практика"});
    RecordWriter writer(*q_);
    // The error ends the writing; what was written stays for the caller to roll back.
    try {
        writer.InsertChildRows(card, "2");
        QFAIL("should raise");
    } catch (const JournalError &e) {
        QVERIFY(e.text().contains("отл."));
    }
    // The counts 1, 1 and 0 mark where writing stopped: the exam and the first discipline are in,
    // and the practice row after the bad mark was not reached.
    QCOMPARE(scalar("select count(*) from gos_eks where student_id=2"), "1");
    QCOMPARE(scalar("select count(*) from disciplines where student_id=2"), "1");
    QCOMPARE(scalar("select count(*) from praktika where student_id=2"), "0");

    // A count no card list reaches writes nothing of its list.
    QVERIFY_THROWS_EXCEPTION(JournalError, writer.InsertChildRows(list({"PrimCount=2000000"}), "3"));
    QCOMPARE(scalar("select count(*) from notes where student_id=3"), "0");
}

// Every table with rows under a card loses the card's rows, and only those: the six
// lists and the register's data.
void TestRecordWriter::deleteRowsUnderACard()
{
    FrdoStore::upgrade(*q_);
    RecordWriter writer(*q_);
    const TSettings card = list({"KursCount=1", "Kurs_1_1=к", "GosCount=1", "Gos_1_1=г", "DiscCount=1",
                                 "Disc_1_1=д", "FacDiscCount=1", "FacDisc_1_1=ф", "PractCount=1",
                                 "Pract_1_1=п", "PrimCount=1", "Prim_1_1=н"});
    // Two cards are written so that deleting one can be shown to leave the other's rows alone.
    for (const QString id : {"5", "8"}) {
        writer.InsertChildRows(card, id);
        FrdoStore::save(*q_, id, list({QString(FrdoStore::snilsKey) + "=123-456-789 01"}));
    }
    // The tables are found in the schema by their student_id column, not taken from rowTables, so
    // a new table of this kind fails the comparison until it is described there too.
    QStringList tables;
    for (const QString &t : rows("select name from sqlite_master where type='table' order by name"))
        if (scalar(QString("select count(*) from pragma_table_info('%1') where name='student_id'").arg(t)) == "1")
            tables << t;
    QStringList described;
    for (const CardListTables::RowTable &t : CardListTables::rowTables())
        described << t.table;
    described.sort();
    QCOMPARE(tables, described);
    // Checks that each table holds a row for both cards before deleting; an empty table would
    // prove nothing about the deletion.
    for (const QString &t : tables)
        QCOMPARE(scalar(QString("select group_concat(student_id) from %1").arg(t)), QString("5,8"));

    // DeleteListRows clears the six lists and leaves frdo, whereas DeleteRowsUnder also removes
    // the card's frdo row.
    writer.DeleteListRows("5");
    QCOMPARE(scalar("select group_concat(student_id) from kursovie"), "8");
    QCOMPARE(scalar("select group_concat(student_id) from frdo"), "5,8"); // a save keeps the register's data
    writer.DeleteRowsUnder("5");
    for (const QString &t : tables)
        QCOMPARE(scalar(QString("select group_concat(student_id) from %1").arg(t)), QString("8"));
}

void TestRecordWriter::transactionStatementsByProtocol()
{
    TGradixZQuery q(*db_);
    trace_.clear();
    q.StartTransaction();
    q.RollbackTransaction();
    q.StartTransaction();
    q.exec("insert into notes (note, student_id) values ('x', 1)");
    // The id is fetched by a query on the same connection, because last_insert_rowid belongs to
    // the connection. That is why the SELECT appears in the trace before the commit.
    QCOMPARE(q.GetLastInserId(), "1");
    q.CommitTransaction();
    QCOMPARE(trace_, QStringList({"BEGIN TRANSACTION", "ROLLBACK TRANSACTION", "BEGIN TRANSACTION",
                                  "insert into notes (note, student_id) values ('x', 1)",
                                  "SELECT last_insert_rowid() as id", "COMMIT TRANSACTION"}));

    // The forms follow the connection, not the protocol name a caller gives: a journal
    // file's statements are SQLite's (a server journal's are tested with the server).
    TGradixZQuery other(*db_, "mysql-5");
    QVERIFY(other.isSqlite());
    trace_.clear();
    other.StartTransaction();
    other.RollbackTransaction();
    QCOMPARE(trace_, QStringList({"BEGIN TRANSACTION", "ROLLBACK TRANSACTION"}));
}

void TestRecordWriter::keptStatementsAreReused()
{
    // Walks SQLite's own list of prepared statements on the connection; a null pointer asks for
    // the first. Statements that are still prepared count even when they are not running.
    const auto statementsOnConnection = [this] {
        int n = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(db_->getHandle(), nullptr); s; s = sqlite3_next_stmt(db_->getHandle(), s))
            ++n;
        return n;
    };
    const QString insert = "insert into notes (note, student_id) values (?, ?)";
    {
        // The braces set the guard's lifetime: statements are kept while it exists and must be
        // gone once it leaves the scope.
        KeptStatements kept(*q_);
        RecordWriter writer(*q_);
        for (int card = 1; card <= 3; ++card)
            writer.InsertChildRows(list({"PrimCount=2", QString("Prim_1_1=%1а").arg(card), QString("Prim_2_1=%1б").arg(card)}),
                                   QString::number(card));
        // Three cards with two notes each make six inserts, all served by a single prepared
        // statement.
        QCOMPARE(statementsOnConnection(), 1);
        // A statement whose step fails is not kept; the next ones run as usual.
        QVERIFY_THROWS_EXCEPTION(JournalError, q_->exec("insert into students (FIO) values (?)", {"Без полей"}));
        // One value is given for two placeholders, so student_id must end up NULL. A binding left
        // from the previous run would show here as 3.
        q_->exec(insert, {"только текст"});
        q_->exec(insert, {"последняя", 4});
        // The failed insert and the reuse of statements must not disturb the reported id, which
        // has to be that of the last note.
        QCOMPARE(q_->GetLastInserId(), scalar("select max(id) from notes"));
    }
    // Bound values never leak from one run of a kept statement into the next.
    QCOMPARE(rows("select note, student_id from notes order by id"),
             QStringList({"1а|1", "1б|1", "2а|2", "2б|2", "3а|3", "3б|3", "только текст|", "последняя|4"}));
    // The guard gone, nothing holds the connection.
    QCOMPARE(statementsOnConnection(), 0);
}

// The tests need no window system, so this main creates just a QCoreApplication. The moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRecordWriter)
#include "test_record_writer.moc"
