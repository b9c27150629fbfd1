#!/usr/bin/env bash
# Runs one built harness of build-fuzz/ (or $GRADIX_FUZZ_BUILD_DIR): replays its seeds and
# kept findings, then fuzzes for SECONDS at low priority. scripts/fuzz-run.sh NAME SECONDS
# A finding is saved under build-fuzz/fuzz/findings/NAME/ and fails the run (status not 0).
set -euo pipefail
name=$1
seconds=$2
here=$(cd "$(dirname "$0")/.." && pwd)
build=${GRADIX_FUZZ_BUILD_DIR:-$here/build-fuzz}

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
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_release_to_os_interval_ms=-1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
options=(-timeout=60 -rss_limit_mb=4096 -max_len=65536 -artifact_prefix="$findings/")
cd "$findings"
# The seeds first, each once: a kept finding that comes back fails before any fuzzing.
if compgen -G "$seeds/*" >/dev/null; then
  nice -n 19 "$build/fuzz/fuzz_$name" "${options[@]}" "$seeds"/* 
fi
exec nice -n 19 "$build/fuzz/fuzz_$name" "$corpus" "$seeds" "${options[@]}" \
  -max_total_time="$seconds" -print_final_stats=1
