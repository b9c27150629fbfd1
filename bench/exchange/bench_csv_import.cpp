// Import of 10,000 CSV lines into a journal (one transaction per graduate, with the
// template's two disciplines, the dative and the sex guess), next to one sqlite3
// transaction doing the same inserts. Both report lines (graduates) per second.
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

constexpr int lineCount = 10000;

const QStringList names{"Иванов Иван Иванович", "Петрова Анна Сергеевна", "Сидоров Олег Петрович",
                        "Кузнецова Мария Ильинична", "Смирнов Глеб Андреевич"};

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

void BM_CsvImport(benchmark::State &state)
{
    InstallFolder::setPath(GRADIX_BIN_DIR);
    QTemporaryDir dir;
    const QString csv = dir.filePath("bench.csv");
    {
        QString text;
        for (int i = 0; i < lineCount; ++i)
            text += names.at(i % names.size()) + (i % 2 ? ";М;\r\n" : ";;\r\n");
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        f.write(Windows1251::encode(text));
    }
    const TSettings templ = benchTemplate();
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshJournal(dir);
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        TGradixZQuery q(db);
        ScriptedPrompter prompter;
        DeclensionAdapter declension(prompter);
        CsvImporter importer(q, declension, [&] { return EditorCard::fromTemplate(templ); });
        state.ResumeTiming();
        const ImportResult r = importer.ImportCsv(csv, CsvLayout::OneField);
        if (r.written != lineCount)
            state.SkipWithError(qPrintable(r.message()));
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
}

void BM_OneSqliteTransaction(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray path = QFile::encodeName(freshJournal(dir));
        sqlite3 *db = nullptr;
        sqlite3_open(path.constData(), &db);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
        sqlite3_stmt *student = nullptr, *discipline = nullptr;
        sqlite3_prepare_v2(db,
                           "insert into students (FIO, sex, dat_FIO, diplom_sn, diplom_work, gak, dok_pred, "
                           "dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, "
                           "prikaz_num) values (?, ?, ?, '', '', '', '', '', '', '', '', 'Экономист', 'Экономика', '', '')",
                           -1, &student, nullptr);
        sqlite3_prepare_v2(db, "insert into disciplines (name, time_all, time_aud, ball, student_id) "
                               "values (?, 0, 0, ?, ?)", -1, &discipline, nullptr);
        for (int i = 0; i < lineCount; ++i) {
            const QByteArray fio = Windows1251::encode(names.at(i % names.size()));
            sqlite3_bind_text(student, 1, fio.constData(), int(fio.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(student, 2, "М", -1, SQLITE_STATIC);
            sqlite3_bind_text(student, 3, fio.constData(), int(fio.size()), SQLITE_TRANSIENT);
            sqlite3_step(student);
            sqlite3_reset(student);
            const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
            for (int d = 0; d < 2; ++d) {
                sqlite3_bind_text(discipline, 1, d ? "История" : "Математика", -1, SQLITE_STATIC);
                sqlite3_bind_int(discipline, 2, d ? 4 : 5);
                sqlite3_bind_int64(discipline, 3, id);
                sqlite3_step(discipline);
                sqlite3_reset(discipline);
            }
        }
        sqlite3_finalize(student);
        sqlite3_finalize(discipline);
        sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
}

} // namespace

BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneSqliteTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
