#!/usr/bin/env bash
# Builds every fuzz harness with clang in build-fuzz/ and runs them all, $(nproc) at a time:
# each replays its seeds and kept findings, then fuzzes for SECONDS (30 unless given).
# scripts/fuzz-all.sh [SECONDS]; status 1 when any harness found something (its log and
# finding are named at the end). Part of scripts/test.sh.
set -euo pipefail
seconds=${1:-30}
here=$(cd "$(dirname "$0")/.." && pwd)
build=$("$here/scripts/fuzz-build.sh")
logs=$build/fuzz/logs
rm -rf "$logs"
mkdir -p "$logs"
names=$(cd "$build/fuzz" && ls ./*.seeds | sed 's|^\./||; s|\.seeds$||')
export GRADIX_FUZZ_BUILD_DIR=$build
echo "Fuzzing for ${seconds} s each: $(echo $names)"
# xargs ends with 123 when a run failed; each run's status is in its log folder.
echo "$names" | xargs -P "${GRADIX_JOBS:-$(nproc)}" -I{} sh -c \
  '"$1" "$2" "$3" >"$4/$2.log" 2>&1; echo $? >"$4/$2.status"' _ "$here/scripts/fuzz-run.sh" {} "$seconds" "$logs"
failed=0
for name in $names; do
  status=$(cat "$logs/$name.status" 2>/dev/null || echo 1)
  if [ "$status" != 0 ]; then
    failed=1
    echo "fuzz_$name FAILED (status $status); log: $logs/$name.log"
    tail -n 40 "$logs/$name.log"
    ls "$build/fuzz/findings/$name/" 2>/dev/null | sed 's|^|  finding: |'
  else
    echo "fuzz_$name: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$logs/$name.log" | grep -Eo '[0-9]+$' || echo '?') runs, nothing found"
  fi
done
exit $failed
