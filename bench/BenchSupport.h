#pragma once

// What every benchmark of the program reports beside its times: the peak resident memory
// of its run, and the ratios of the runs it is to be judged against, measured in the same
// process so that a busy machine slows both sides alike.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QList>
#include <map>

#include <cstdio>
#include <string>

namespace BenchSupport {

// Peak resident set of the process in megabytes (VmHWM); 0 where the system has none.
inline double peakResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Starts a new peak from the present resident set, so that a benchmark's peak is its own
// and not that of the one run before it.
inline void resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// Call at the start of a benchmark (before its set-up) and at its end.
inline void startPeak() { resetPeakResident(); }
inline void reportPeak(benchmark::State &state)
{
    state.counters["peak_MB"] = benchmark::Counter(peakResidentMb());
}

// One ratio to print after the runs: mean time per iteration of `measured` over that of
// `baseline`, in real and in CPU time, with the limit the real time should stay within.
// On a busy machine the CPU time is the steadier of the two.
struct Ratio {
    std::string measured;
    std::string baseline;
    double limit;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                Mean &m = means_[run.run_name.function_name];
                m.real += run.real_accumulated_time;
                m.cpu += run.cpu_accumulated_time;
                m.iterations += double(run.iterations);
            }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const QList<Ratio> &ratios) const
    {
        for (const Ratio &r : ratios) {
            const auto a = means_.find(r.measured), b = means_.find(r.baseline);
            if (a == means_.end() || b == means_.end() || b->second.real <= 0 || b->second.cpu <= 0)
                continue;
            const Mean &m = a->second, &base = b->second;
            const double real = (m.real / m.iterations) / (base.real / base.iterations);
            const double cpu = (m.cpu / m.iterations) / (base.cpu / base.iterations);
            std::printf("ratio %s / %s: real time %.2f, CPU time %.2f (limit %.2f: %s)\n", r.measured.c_str(),
                        r.baseline.c_str(), real, cpu, r.limit, real <= r.limit ? "within" : "OVER");
        }
    }

private:
    struct Mean {
        double real = 0;
        double cpu = 0;
        double iterations = 0;
    };
    std::map<std::string, Mean> means_;
};

// Runs the benchmarks named on the command line (all by default) and prints `ratios`.
inline int run(int argc, char **argv, const QList<Ratio> &ratios = {})
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(ratios);
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
