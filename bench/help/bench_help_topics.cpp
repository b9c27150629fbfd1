// Reads every hint topic the windows read at start-up from the installed help file;
// items_per_second is topics per second.
#include "BenchSupport.h"
#include "help/HelpKeywords.h"
#include "help/ReadHelpTopic.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

void BM_StartUpHintTopics(benchmark::State &state)
{
    BenchSupport::startPeak();
    const QString helpFile = QStringLiteral(GRADIX_BIN_DIR "/GradixExpress.qch");
    const QStringList topics = HelpKeywords::hintTopics();
    for (auto _ : state)
        for (const QString &topic : topics)
            benchmark::DoNotOptimize(ReadHelpTopic(helpFile, topic));
    state.SetItemsProcessed(state.iterations() * topics.size());
    BenchSupport::reportPeak(state);
}
BENCHMARK(BM_StartUpHintTopics)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    BenchSupport::run(argc, argv);
    return 0;
}
