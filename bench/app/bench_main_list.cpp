// Opening a journal of 5,000 graduates with 40 disciplines each in the main window
// (working copy, upgrade, mark lists, the main list filled and the window painted),
// beside opening the same journal without a window, as gradix-cli upgrade does.
#include "BenchSupport.h"
#include "printing/PrintJournal.h"

#include "app/MainListView.h"
#include "app/TMainForm.h"
#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "journal/JournalFile.h"
#include "journal/TGradixZQuery.h"
#include "session/JournalSession.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {

constexpr int graduateCount = 5000;
constexpr int disciplineCount = 40;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QStringList columnsOf(TGradixZQuery &q, const QString &table)
{
    QStringList names;
    for (q.open(QStringLiteral("pragma table_info(%1)").arg(table)); !q.eof(); q.next())
        if (q.text(QStringLiteral("name")) != QLatin1String("id"))
            names << q.text(QStringLiteral("name"));
    q.close();
    return names;
}

// Three printing cards copied over and over (their lists with them) up to `count`
// graduates, each with a number of its own.
bool createJournal(const QString &path, int count)
{
    if (!PrintJournal::create(path, 3, disciplineCount))
        return false;
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
    TGradixZQuery q(db);
    const QString students = columnsOf(q, QStringLiteral("students")).join(u',');
    const QStringList children{"kursovie", "gos_eks", "disciplines", "facdisciplines", "praktika", "notes"};
    q.StartTransaction();
    for (int have = 3; have < count;) {
        const int copied = std::min(have, count - have);
        // Ids run from 1 without gaps, so copy k of graduate n gets the id have + n.
        q.exec(QStringLiteral("insert into students (%1) select %1 from students where id <= %2 order by id")
                   .arg(students).arg(copied));
        for (const QString &table : children) {
            QStringList columns = columnsOf(q, table);
            columns.removeAll(QStringLiteral("student_id"));
            q.exec(QStringLiteral("insert into %1 (%2, student_id) select %2, student_id + %3 from %1 "
                                  "where student_id <= %4")
                       .arg(table, columns.join(u','))
                       .arg(have)
                       .arg(copied));
        }
        have += copied;
    }
    q.exec(QStringLiteral("update students set FIO = FIO || ' ' || id, diplom_regnum = 'РН-' || id"));
    q.CommitTransaction();
    q.open(QStringLiteral("select count(*) from students"));
    return q.text(0).toInt() == count;
}

const QString &journalPath()
{
    static const QString path = [] {
        const QString p = scratch().filePath(QStringLiteral("graduates.db3"));
        return createJournal(p, graduateCount) ? p : QString();
    }();
    return path;
}

void journalOpen(benchmark::State &state)
{
    BenchSupport::startPeak();
    if (journalPath().isEmpty()) {
        state.SkipWithError("no journal");
        return;
    }
    ScriptedPrompter prompter;
    JournalFile journal(prompter);
    for (auto _ : state) {
        if (!journal.openFile(journalPath()))
            state.SkipWithError("journal not opened");
        state.PauseTiming();
        journal.CloseJournal(false);
        state.ResumeTiming();
    }
    BenchSupport::reportPeak(state);
}

void mainListOpen(benchmark::State &state)
{
    BenchSupport::startPeak();
    if (journalPath().isEmpty()) {
        state.SkipWithError("no journal");
        return;
    }
    ScriptedPrompter prompter;
    TMainForm form;
    form.setPrompter(&prompter);
    form.resize(1366, 768);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.session().open(journalPath());
        QApplication::processEvents(); // the list paints its first rows
        if (form.mainList()->rowCount() != graduateCount
            || form.mainList()->cellText(graduateCount - 1, 1).isEmpty())
            state.SkipWithError("list not filled");
        state.PauseTiming();
        form.journal().CloseJournal(false);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    BenchSupport::reportPeak(state);
}

} // namespace

BENCHMARK(journalOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(mainListOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A scratch installation folder and per-user store: the run leaves no trace.
    InstallFolder::setPath(scratch().path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch().filePath(QStringLiteral("store")));
    QFile::copy(GRADIX_BIN_DIR "/template.db3", scratch().filePath(QStringLiteral("template.db3")));
    QFile::copy(GRADIX_BIN_DIR "/sql.ini", scratch().filePath(QStringLiteral("sql.ini")));
    const int result = BenchSupport::run(argc, argv, {{"mainListOpen", "journalOpen", 2.0}});
    InstallFolder::setPath({});
    return result;
}
