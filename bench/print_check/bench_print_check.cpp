// The check before printing for a group of 30 on the shipped layouts: it runs before
// every print onto blanks, so it has to stay well under a second.
#include "BenchSupport.h"
#include "print_check/CheckJournal.h"

#include "print_check/PrintCheck.h"
#include "printing/DocumentKinds.h"
#include "printing/FactoryLayouts.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void checkGroup(benchmark::State &state)
{
    BenchSupport::startPeak();
    const int number = int(state.range(0));
    QTemporaryDir dir;
    const QString layout = dir.filePath(QStringLiteral("layout.fr3"));
    QFile file(layout);
    if (!file.open(QIODevice::WriteOnly) || file.write(FactoryLayouts::layout(number)) <= 0) {
        state.SkipWithError("the shipped layout could not be written");
        return;
    }
    file.close();
    QList<TSettings> cards;
    for (int i = 0; i < 30; ++i)
        cards << CheckJournal::cleanCard(i);
    CheckJournal journal;
    journal.setCards(cards);
    PrintCheck check(journal.inputs());
    for (auto _ : state) {
        check.run(layout, journal.allRows());
        benchmark::DoNotOptimize(check.findings().size());
    }
    state.SetLabel(DocumentKinds::DocumentName(number).toStdString());
    BenchSupport::reportPeak(state);
}

} // namespace

BENCHMARK(checkGroup)
    ->Arg(DocumentKinds::Diploma)
    ->Arg(DocumentKinds::SupplementFront)
    ->Arg(DocumentKinds::SupplementBackFgos)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);   // fonts are measured through Qt
    BenchSupport::run(argc, argv);
    return 0;
}
