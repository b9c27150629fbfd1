#!/usr/bin/env bash
# Builds and runs the benchmarks (Google Benchmark) one after another. Each prints its
# times, its peak resident memory (counter peak_MB) and the ratios it is judged by,
# measured in the same run. Arguments go to every benchmark, e.g.
#   scripts/bench.sh --benchmark_repetitions=3
#   BENCHES="bench_main_list bench_printing" nice -n -5 scripts/bench.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${GRADIX_BUILD_DIR:-$here/build}
read -r -a benches <<<"${BENCHES:-bench_main_list bench_csv_import bench_printing bench_print_check bench_report bench_text bench_declension bench_decline_command bench_help_topics}"
cmake --build "$build" --target "${benches[@]}" >/dev/null
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
for bench in "${benches[@]}"; do
  echo "== $bench"
  "$build/bin/$bench" "$@"
done
