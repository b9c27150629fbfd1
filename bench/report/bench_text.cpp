// Memo texts that grow: many unclosed brackets and one long unbroken word. The
// reported complexity ("BigO") should be N, not N^2.
#include "BenchSupport.h"
#include "report/ReportExpression.h"
#include "report/ReportText.h"
#include "report/TextLineBreaker.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

// Measures how bracket parsing and line breaking scale with text length, handing each size to the
// library, which fits a growth curve over the runs. This scope answers all lookups with a null
// QVariant, so the bracket run's time goes to the text itself.
class EmptyScope : public ReportExpressionScope {
public:
    QVariant variable(const QString &) override { return {}; }
    QVariant field(const QString &, const QString &) override { return {}; }
};

void unclosedBrackets(benchmark::State &state)
{
    BenchSupport::startPeak();
    // For N = 4096 this is 8192 characters of openings plus the five of "[Имя]". The only closing
    // bracket is at the very end, so a search from each opening would rescan nearly the whole
    // text.
    const QString text = QStringLiteral("[ ").repeated(state.range(0)) + QStringLiteral("[Имя]");
    EmptyScope scope;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportText(text).evaluate(scope, false, nullptr));
    state.SetComplexityN(state.range(0));
    BenchSupport::reportPeak(state);
}

void longWord(benchmark::State &state)
{
    BenchSupport::startPeak();
    // The word has five letters, so N = 4096 gives 819 repeats, 4095 characters without a blank to
    // break at.
    const QString text = QStringLiteral("Слово").repeated(state.range(0) / 5);
    const ReportFont font{QStringLiteral("Times New Roman"), 12};
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLineBreaker::breakLines(text, font, 30, true));
    state.SetComplexityN(state.range(0));
    BenchSupport::reportPeak(state);
}

} // namespace

// Runs N = 4096, 16384, 65536 and 262144.
BENCHMARK(unclosedBrackets)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();
BENCHMARK(longWord)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BenchSupport::run(argc, argv);
    return 0;
}
