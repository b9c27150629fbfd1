// A year's upload to the federal register: 1,000 graduates from 40 journals checked and
// filled into the built-in template (`yearExport`), beside opening the same 40 journals
// for reading alone (`journalsOpen`), as the export opens them.
#include "BenchSupport.h"

#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "frdo/FrdoExport.h"
#include "journal/FrdoStore.h"
#include "journal/JournalFile.h"
#include "journal/JournalSchema.h"
#include "journal/TGradixZQuery.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>

#include <memory>
#include <vector>

namespace {

constexpr int journalCount = 40;
// 40 journals of 25 make the 1,000 graduates that yearExport checks for. Keep it at 100 or less,
// or the numbers of neighbouring groups would overlap.
constexpr int graduatesPerJournal = 25;

// Created at the first call and removed with its files when the program ends, so both benchmarks
// read the same journals.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A group of graduates with everything the register needs, documents numbered apart.
bool createJournal(const QString &path, int group)
{
    if (!QFile::copy(GRADIX_BIN_DIR "/template.db3", path))
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    UpgradeJournalSchema(db);
    TGradixZQuery q(db);
    // The template's own properties are cleared so that the row inserted next is the one the
    // journal has.
    q.exec(QStringLiteral("delete from properties"));
    q.exec(QStringLiteral("insert into properties (template_name, listtype, end_year, first_number, pract_units) "
                          "values ('', 2, 2024, 1, 0)"));
    q.StartTransaction();
    for (int i = 0; i < graduatesPerJournal; ++i) {
        // Group 3, graduate 4 gives 304: the document "116124 0000304", the registration number
        // "304" and the birth date 2003-11-01, 304 days after the first of January.
        const int n = group * 100 + i;
        q.exec(QStringLiteral("insert into students (FIO, dat_FIO, birth_date, sex, diplom_sn, diplom_regnum, "
                              "diplom_otl, diplom_dublikat, vid_date, diplom_work, gak, dok_pred, dok_pred_num, school, "
                              "uz_postupil, uz_zakonchil, kvalify, specialnost, specialize, prikaz_num, spec_kod, "
                              "postupil_god, zakonchil_god, srok_obuch) values (?, '', ?, 'М', ?, ?, 0, 0, "
                              "'2024-06-28', '', '', '', '', '', '', '', 'Бухгалтер', 'Экономика и бухгалтерский учёт', "
                              "'', '', '38.02.01', 2021, 2024, '3 года')"),
               {QStringLiteral("Иванов Иван Иванович"), QDate(2003, 1, 1).addDays(n).toString(Qt::ISODate),
                QStringLiteral("116124 %1").arg(n, 7, 10, QChar(u'0')), QString::number(n)});
    }
    q.CommitTransaction();
    return true;
}

const QStringList &journalPaths()
{
    // The journals are built once, at the first call. Both benchmarks make that call before their
    // loops, so the building is not timed.
    static const QStringList paths = [] {
        QStringList list;
        for (int g = 1; g <= journalCount; ++g) {
            const QString p = scratch().filePath(QStringLiteral("группа %1.db3").arg(g));
            // One failure empties the whole list, and the benchmarks then skip instead of timing
            // fewer journals.
            if (!createJournal(p, g))
                return QStringList();
            list << p;
        }
        return list;
    }();
    return paths;
}

void journalsOpen(benchmark::State &state)
{
    BenchSupport::startPeak();
    if (journalPaths().isEmpty()) {
        state.SkipWithError("no journals");
        return;
    }
    ScriptedPrompter prompter;
    for (auto _ : state) {
        // The journals stay open together until the iteration ends, and closing them is part of
        // the time, here as in yearExport.
        std::vector<std::unique_ptr<JournalFile>> journals;
        for (const QString &path : journalPaths()) {
            journals.push_back(std::make_unique<JournalFile>(prompter));
            if (!journals.back()->openForReading(path))
                state.SkipWithError("journal not opened");
        }
    }
    BenchSupport::reportPeak(state);
}

void yearExport(benchmark::State &state)
{
    BenchSupport::startPeak();
    if (journalPaths().isEmpty()) {
        state.SkipWithError("no journals");
        return;
    }
    ScriptedPrompter prompter;
    const QString out = scratch().filePath(QStringLiteral("ФИС ФРДО.xlsx"));
    for (auto _ : state) {
        std::vector<std::unique_ptr<JournalFile>> journals;
        // Declared after the journals, so it is destroyed before them; it was given their queries.
        FrdoExport exporter;
        for (const QString &path : journalPaths()) {
            journals.push_back(std::make_unique<JournalFile>(prompter));
            // The reference stays good while the vector grows, as the vector moves the pointers
            // and not the journals.
            JournalFile &j = *journals.back();
            if (!j.openForReading(path))
                state.SkipWithError("journal not opened");
            // The journal goes in under its file name without the extension, such as "группа 7",
            // with every graduate in id order.
            exporter.addJournal(j.workQuery(), QFileInfo(path).completeBaseName(),
                                FrdoExport::choices(j.workQuery(), QStringLiteral("select id from students order by id"), {}));
        }
        // The conditions run from left to right: the file is written once the preparation has
        // succeeded and all 1,000 graduates are there.
        if (!exporter.prepare({}, QDate(2024, 9, 1)) || exporter.graduates().size() != journalCount * graduatesPerJournal
            || !exporter.write(out))
            state.SkipWithError("export failed");
    }
    BenchSupport::reportPeak(state);
}

} // namespace

BENCHMARK(journalsOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(yearExport)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Set before the benchmarks run, so that the export already finds the installation folder.
    InstallFolder::setPath(QStringLiteral(GRADIX_BIN_DIR));
    // The year's export should take at most 1.5 times as long as opening the journals. If the
    // command line picks just one of the two, no ratio is printed.
    return BenchSupport::run(argc, argv, {{"yearExport", "journalsOpen", 1.5}});
}
