// Prints the diploma supplement (front side) for 200 graduates of a journal into one
// PDF, as the print command and gradix-cli print do, beside the report engine preparing
// the same layout 200 times with one graduate's values held in memory (no journal, no
// cards), and beside 200 bare one-field pages. The "documents_per_second" counters and
// the ratio printed at the end compare them.
#include "BenchSupport.h"
#include "RecordedReportValues.h"
#include "printing/PrintJournal.h"

#include "journal/MainListOrder.h"
#include "cards/JournalMarkLists.h"
#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "journal/JournalFile.h"
#include "printing/DocumentKinds.h"
#include "printing/FactoryLayouts.h"
#include "printing/JournalPrinting.h"
#include "report/PdfExporter.h"
#include "report/PreparedDocument.h"
#include "report/Report.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int graduateCount = 200;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The journal of 200 graduates and the supplement's layout, made once.
struct Inputs {
    QString journal;
    QString layout;
};

const Inputs &inputs()
{
    static const Inputs made = [] {
        QTemporaryDir &dir = scratch();
        InstallFolder::setPath(dir.path());
        QFile::copy(GRADIX_BIN_DIR "/sql.ini", dir.filePath("sql.ini"));
        Inputs in{dir.filePath("group.db3"), dir.filePath("front.fr3")};
        QFile file(in.layout);
        if (!PrintJournal::create(in.journal, graduateCount, 40) || !file.open(QIODevice::WriteOnly))
            return Inputs{};
        file.write(FactoryLayouts::layout(DocumentKinds::SupplementFront));
        return in;
    }();
    return made;
}

// Opens the benchmark's journal; false, the run marked as failed, when it cannot.
bool openJournal(benchmark::State &state, JournalFile &journal)
{
    if (inputs().journal.isEmpty()) {
        state.SkipWithError("no journal");
        return false;
    }
    if (!journal.openFile(inputs().journal)) {
        state.SkipWithError("journal not opened");
        return false;
    }
    return true;
}

void supplements(benchmark::State &state)
{
    BenchSupport::startPeak();
    ScriptedPrompter prompter;
    JournalFile journal(prompter);
    if (!openJournal(state, journal))
        return;
    TSettings settings;
    const JournalMarkLists marks;
    Report report;
    const QString pdf = scratch().filePath("supplements.pdf");
    for (auto _ : state) {
        JournalPrinting printing(journal, settings, marks, report, prompter);
        if (!printing.printEveryGraduate(DocumentKinds::SupplementFront, MainListOrder::selectStatement({}), {},
                                         inputs().layout)
            || report.preparedDocument().pages.size() != graduateCount
            || !PdfExporter::exportToFile(report.preparedDocument(), pdf, report.name))
            state.SkipWithError("printing failed");
    }
    journal.CloseJournal(false);
    state.counters["documents_per_second"] =
        benchmark::Counter(graduateCount, benchmark::Counter::kIsIterationInvariantRate);
    BenchSupport::reportPeak(state);
}

// The engine preparing the same layout 200 times into a PDF, the datasets and variables
// answering from memory what they answered for the first graduate.
void sameLayoutBareEngine(benchmark::State &state)
{
    BenchSupport::startPeak();
    ScriptedPrompter prompter;
    JournalFile journal(prompter);
    if (!openJournal(state, journal))
        return;
    TSettings settings;
    const JournalMarkLists marks;
    Report report;
    RecordedReportValues values;
    {
        JournalPrinting printing(journal, settings, marks, report, prompter);
        if (!printing.printSelected(DocumentKinds::SupplementFront, {0}, MainListOrder::selectStatement({}), {},
                                    inputs().layout)) {
            state.SkipWithError("printing failed");
            return;
        }
        values.record(report);
    }
    journal.CloseJournal(false);
    values.replayOn(report);
    const QString pdf = scratch().filePath("same-layout.pdf");
    for (auto _ : state) {
        for (int n = 0; n < graduateCount; ++n)
            report.prepare(n > 0);
        if (report.preparedDocument().pages.size() != graduateCount
            || !PdfExporter::exportToFile(report.preparedDocument(), pdf, report.name))
            state.SkipWithError("export failed");
    }
    state.counters["documents_per_second"] =
        benchmark::Counter(graduateCount, benchmark::Counter::kIsIterationInvariantRate);
    BenchSupport::reportPeak(state);
}

// The engine alone: a bare sheet of the same size with one field, 200 times, into a PDF.
void barePages(benchmark::State &state)
{
    BenchSupport::startPeak();
    Report report;
    ReportPage *page = report.addPage();
    page->paperSizeMm = QSizeF(297, 420);
    page->orientation = ReportPage::Orientation::Landscape;
    auto *memo = page->add(std::make_unique<ReportMemo>());
    memo->setName(QStringLiteral("mmoName"));
    memo->setRect(QRectF(0, 0, 400, 30));
    memo->text = QStringLiteral("[Номер]");
    int n = 0;
    report.setVariableCallback([&n](const QString &, QVariant &value) { value = n; });
    const QString pdf = scratch().filePath("bare.pdf");
    for (auto _ : state) {
        for (n = 0; n < graduateCount; ++n)
            report.prepare(n > 0);
        if (!PdfExporter::exportToFile(report.preparedDocument(), pdf, QStringLiteral("bench")))
            state.SkipWithError("export failed");
    }
    state.counters["documents_per_second"] =
        benchmark::Counter(graduateCount, benchmark::Counter::kIsIterationInvariantRate);
    BenchSupport::reportPeak(state);
}

} // namespace

BENCHMARK(supplements)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(sameLayoutBareEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(barePages)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = BenchSupport::run(argc, argv, {{"supplements", "sameLayoutBareEngine", 1.5}});
    InstallFolder::setPath({});
    return result;
}
