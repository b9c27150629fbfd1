#!/usr/bin/env bash
# Runs one fuzz harness: scripts/fuzz.sh NAME [SECONDS]   (NAME: ini, layout, expression, ...)
# Builds the clang fuzzing build in build-fuzz/ (or $GRADIX_FUZZ_BUILD_DIR), seeds a corpus
# from the harness's seeds and kept findings, and fuzzes at low priority. A finding is saved
# under build-fuzz/fuzz/findings/NAME/; once mended, keep it in fuzz/regressions/NAME/.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 NAME [SECONDS]" >&2
  exit 2
fi
name=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${GRADIX_FUZZ_BUILD_DIR:-$here/build-fuzz}

"$here/scripts/setup.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGRADIX_FUZZ=ON >/dev/null
nice -n 19 cmake --build "$build" -j"$(nproc)" --target "fuzz_$name"

seeds=$build/fuzz/seeds/$name
corpus=$build/fuzz/corpus/$name
findings=$build/fuzz/findings/$name
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$findings"
while IFS= read -r seed; do
  [ -z "$seed" ] && continue
  if [ -d "$seed" ]; then
    cp "$seed"/* "$seeds"/ 2>/dev/null || true
  elif [ -f "$seed" ]; then
    cp "$seed" "$seeds"/
  fi
done <"$build/fuzz/$name.seeds"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$findings"
exec nice -n 19 "$build/fuzz/fuzz_$name" "$corpus" "$seeds" \
  -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
  -artifact_prefix="$findings/" -print_final_stats=1
