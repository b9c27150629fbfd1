// Import of 10,000 CSV lines into a journal (each graduate a whole card, with the
// template's two disciplines, the dative and the sex guess), next to one plain sqlite3
// transaction doing the same inserts with the same declension. Both report lines
// (graduates) per second.
#include "BenchSupport.h"
#include "cards/DeclensionAdapter.h"
#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "core/Windows1251.h"
#include "exchange/CsvImporter.h"
#include "exchange/EditorCard.h"
#include "journal/TGradixZQuery.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// 10,000 lines; fewer for a run under valgrind, e.g. GRADIX_BENCH_CSV_LINES=1000.
const int lineCount = [] {
    // The value is 0 when the variable is unset or not a number, so that case and anything below
    // 10 fall back to 10,000. Ten is the least that holds every kind of line, which
    // BM_OneSqliteTransaction reads back as its model rows.
    const int lines = qEnvironmentVariableIntValue("GRADIX_BENCH_CSV_LINES");
    return lines >= 10 ? lines : 10000;
}();

// Five names against two kinds of sex field: as 5 is odd, any ten lines in a row have each name
// once with the sex and once without.
const QStringList names{"Иванов Иван Иванович", "Петрова Анна Сергеевна", "Сидоров Олег Петрович",
                        "Кузнецова Мария Ильинична", "Смирнов Глеб Андреевич"};

// Puts an untouched copy of the template at the same path each time. QFile::copy does not
// overwrite, so the old file goes first, and the copy takes over the template's permissions, so
// writing is allowed explicitly. Connections to the previous journal must be closed before the
// call.
QString freshJournal(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("bench.db3");
    QFile::remove(path);
    QFile::copy(GRADIX_BIN_DIR "/template.db3", path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

TSettings benchTemplate()
{
    TSettings t;
    for (const char *line : {"SpecialnostEdit=Экономика", "KvalifyEdit=Экономист", "DiscCount=2",
                             "Disc_1_1=Математика", "Disc_1_5=5", "Disc_2_1=История", "Disc_2_5=4"})
        t.AddLine(QString::fromUtf8(line));
    return t;
}

QString writeCsv(const QTemporaryDir &dir)
{
    const QString csv = dir.filePath("bench.csv");
    QString text;
    for (int i = 0; i < lineCount; ++i)
        text += names.at(i % names.size()) + (i % 2 ? ";М;\r\n" : ";;\r\n");
    QFile f(csv);
    f.open(QIODevice::WriteOnly);
    f.write(Windows1251::encode(text));
    return csv;
}

// Opens the journal, imports and closes it again on return, so the caller may then replace the
// file or open it through sqlite3. The importer gets its cards from a function that refers to
// templ, which has to outlive the call.
ImportResult importInto(const QString &journal, const QString &csv, const TSettings &templ)
{
    SQLite::Database db(journal.toStdString(), SQLite::OPEN_READWRITE);
    TGradixZQuery q(db);
    ScriptedPrompter prompter;
    DeclensionAdapter declension(prompter);
    CsvImporter importer(q, declension, [&] { return EditorCard::fromTemplate(templ); });
    return importer.ImportCsv(csv, CsvLayout::OneField);
}

void BM_CsvImport(benchmark::State &state)
{
    BenchSupport::startPeak();
    InstallFolder::setPath(GRADIX_BIN_DIR);
    QTemporaryDir dir;
    // The CSV file is written once and reused, while the journal is replaced in every iteration
    // with the clock stopped, so that each import starts from the bare template.
    const QString csv = writeCsv(dir);
    const TSettings templ = benchTemplate();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshJournal(dir);
        state.ResumeTiming();
        const ImportResult r = importInto(path, csv, templ);
        // A run that wrote fewer lines would look faster than it is, so it is marked as failed;
        // RatioReporter leaves such runs out of its means.
        if (r.written != lineCount)
            state.SkipWithError(qPrintable(r.message()));
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
    BenchSupport::reportPeak(state);
}

// A value of a row as SQLite holds it.
struct Cell {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    QByteArray text;
};

// The rows of `table` (every column but `id`) in id order, with their column names.
struct Rows {
    // The cells of a row stand in the same order as these names, so a position found here serves
    // for both.
    QList<QByteArray> columns;
    QList<QList<Cell>> rows;
};

Rows readRows(sqlite3 *db, const char *table, const char *where)
{
    Rows out;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, QByteArray("select * from ") + table + " where " + where + " order by id", -1, &stmt,
                       nullptr);
    QList<int> kept;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c)
        if (QByteArray(sqlite3_column_name(stmt, c)) != "id") {
            // The id is left out so that SQLite numbers the inserted rows itself.
            kept << c;
            out.columns << sqlite3_column_name(stmt, c);
        }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QList<Cell> row;
        for (int c : kept) {
            Cell cell;
            // The type is read before the values: reading a column as another type may convert it,
            // after which SQLite no longer defines what its type is.
            cell.type = sqlite3_column_type(stmt, c);
            cell.integer = sqlite3_column_int64(stmt, c);
            cell.real = sqlite3_column_double(stmt, c);
            // Copied, because SQLite's pointer holds good just until the next step.
            cell.text = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                   sqlite3_column_bytes(stmt, c));
            row << cell;
        }
        out.rows << row;
    }
    sqlite3_finalize(stmt);
    return out;
}

// For the columns FIO and sex of students this gives: insert into students ("FIO", "sex") values
// (?, ?). The caller finalizes the statement.
sqlite3_stmt *insertStatement(sqlite3 *db, const char *table, const QList<QByteArray> &columns)
{
    QByteArray sql = QByteArray("insert into ") + table + " (";
    for (int i = 0; i < columns.size(); ++i)
        sql += (i ? ", \"" : "\"") + columns.at(i) + '"';
    sql += ") values (" + QByteArray("?, ").repeated(columns.size() - 1) + "?)";
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    return stmt;
}

// Parameters count from 1, so column c of a row goes to index c + 1. Text is bound without a copy,
// so the cell has to stay alive and unchanged until the statement has been stepped.
void bind(sqlite3_stmt *stmt, int index, const Cell &cell)
{
    switch (cell.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(stmt, index, cell.integer); break;
    case SQLITE_FLOAT: sqlite3_bind_double(stmt, index, cell.real); break;
    case SQLITE_NULL: sqlite3_bind_null(stmt, index); break;
    default: sqlite3_bind_text(stmt, index, cell.text.constData(), int(cell.text.size()), SQLITE_STATIC); break;
    }
}

// The same inserts as the import, in one plain sqlite3 transaction with statements
// prepared once: every column of each graduate's row and the template's disciplines, as
// a first import wrote them, with each name declined (and its sex guessed) the same way.
void BM_OneSqliteTransaction(benchmark::State &state)
{
    BenchSupport::startPeak();
    InstallFolder::setPath(GRADIX_BIN_DIR);
    QTemporaryDir dir;
    Rows students, disciplines;
    {
        // A real import supplies the rows to copy. The block closes its connection before the loop
        // replaces the file at the same path.
        const QString path = freshJournal(dir);
        if (importInto(path, writeCsv(dir), benchTemplate()).written != lineCount) {
            state.SkipWithError("no import to copy");
            return;
        }
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        // One line of each kind: five names, with and without the sex.
        students = readRows(db, "students", "id <= 10");
        disciplines = readRows(db, "disciplines", "student_id = 1");
        sqlite3_close(db);
    }
    const int datFio = int(students.columns.indexOf("dat_FIO")), sex = int(students.columns.indexOf("sex"));
    const int studentId = int(disciplines.columns.indexOf("student_id"));
    ScriptedPrompter prompter;
    DeclensionAdapter declension(prompter);
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray path = QFile::encodeName(freshJournal(dir));
        sqlite3 *db = nullptr;
        sqlite3_open(path.constData(), &db);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
        sqlite3_stmt *student = insertStatement(db, "students", students.columns);
        sqlite3_stmt *discipline = insertStatement(db, "disciplines", disciplines.columns);
        for (int i = 0; i < lineCount; ++i) {
            // With ten model rows, line i takes row i % 10, which has the same name and the same
            // kind of sex field: for i = 7 it is row 7, with name 7 % 5 = 2 and the sex given. The
            // copied columns therefore suit the name declined below.
            const QList<Cell> &row = students.rows.at(i % students.rows.size());
            for (int c = 0; c < row.size(); ++c)
                bind(student, c + 1, row.at(c));
            const QString fullName = names.at(i % names.size());
            const bool sexGiven = i % 2;
            const QByteArray dative = Windows1251::encode(declension.DeclineFullName(fullName, 3, sexGiven ? 1 : -1));
            const QByteArray letter = Windows1251::encode(
                sexGiven ? QStringLiteral("М") : DeclensionAdapter::letterFromSex(declension.GetSex(fullName)));
            // These two replace the copied values bound just above, so they must come after that
            // loop. Both arrays live until the end of the pass, past the step that reads them.
            sqlite3_bind_text(student, datFio + 1, dative.constData(), int(dative.size()), SQLITE_STATIC);
            sqlite3_bind_text(student, sex + 1, letter.constData(), int(letter.size()), SQLITE_STATIC);
            sqlite3_step(student);
            sqlite3_reset(student);
            // Taken before the disciplines go in, as their inserts change the last row id.
            const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
            for (const QList<Cell> &d : disciplines.rows) {
                for (int c = 0; c < d.size(); ++c)
                    bind(discipline, c + 1, d.at(c));
                // The copied rows carry the student_id 1 of the model graduate; here they get
                // their new owner.
                sqlite3_bind_int64(discipline, studentId + 1, id);
                sqlite3_step(discipline);
                sqlite3_reset(discipline);
            }
        }
        // Both statements are finalized before the connection closes, since sqlite3_close refuses
        // while one is still open.
        sqlite3_finalize(student);
        sqlite3_finalize(discipline);
        sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
    BenchSupport::reportPeak(state);
}

} // namespace

BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneSqliteTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The names must match the benchmark functions, as the means are filed under them. A ratio
    // above 5 is printed as OVER but does not change the exit code.
    return BenchSupport::run(argc, argv, {{"BM_CsvImport", "BM_OneSqliteTransaction", 5.0}});
}
