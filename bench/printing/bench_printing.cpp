// Prints the diploma supplement (front side) for 200 graduates of a journal into one
// PDF, as the print command and gradix-cli print do, beside the report engine preparing
// and exporting 200 bare pages. The "documents_per_second" counters compare the two.
#include "printing/PrintJournal.h"

#include "app/MainListOrder.h"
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

void supplements(benchmark::State &state)
{
    QTemporaryDir &dir = scratch();
    InstallFolder::setPath(dir.path());
    QFile::copy(GRADIX_BIN_DIR "/sql.ini", dir.filePath("sql.ini"));
    const QString journalPath = dir.filePath("group.db3");
    const QString layout = dir.filePath("front.fr3");
    QFile file(layout);
    if (!PrintJournal::create(journalPath, graduateCount, 40) || !file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no journal");
        return;
    }
    file.write(FactoryLayouts::layout(DocumentKinds::SupplementFront));
    file.close();

    ScriptedPrompter prompter;
    JournalFile journal(prompter);
    if (!journal.openFile(journalPath)) {
        state.SkipWithError("journal not opened");
        return;
    }
    TSettings settings;
    const JournalMarkLists marks;
    Report report;
    const QString pdf = dir.filePath("supplements.pdf");
    for (auto _ : state) {
        JournalPrinting printing(journal, settings, marks, report, prompter);
        if (!printing.printEveryGraduate(DocumentKinds::SupplementFront, MainListOrder::selectStatement({}), {},
                                         layout)
            || report.preparedDocument().pages.size() != graduateCount
            || !PdfExporter::exportToFile(report.preparedDocument(), pdf, report.name))
            state.SkipWithError("printing failed");
    }
    journal.CloseJournal(false);
    state.counters["documents_per_second"] =
        benchmark::Counter(graduateCount, benchmark::Counter::kIsIterationInvariantRate);
}

// The engine alone: a bare sheet of the same size with one field, 200 times, into a PDF.
void barePages(benchmark::State &state)
{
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
}

} // namespace

BENCHMARK(supplements)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(barePages)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    InstallFolder::setPath({});
    return 0;
}
