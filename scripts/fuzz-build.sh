#!/usr/bin/env bash
# Builds fuzz harnesses with clang (libFuzzer, ASan, UBSan) in build-fuzz/ (or
# $GRADIX_FUZZ_BUILD_DIR): scripts/fuzz-build.sh [NAME...]; every harness when none is named.
# scripts/fuzz-build.sh --all builds the whole tree there, tests included: CI's clang build.
# GRADIX_WERROR=ON|OFF sets whether warnings are errors (unset: as configured before).
# Prints the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${GRADIX_FUZZ_BUILD_DIR:-$here/build-fuzz}
options=()
if [ -n "${GRADIX_WERROR:-}" ]; then options+=("-DGRADIX_WERROR=$GRADIX_WERROR"); fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGRADIX_FUZZ=ON -DGRADIX_BUILD_TESTS=ON \
  "${options[@]}" >/dev/null
targets=()
if [ "${1:-}" = --all ]; then
  targets=(all)
elif (($#)); then
  for name in "$@"; do targets+=("fuzz_$name"); done
else
  while IFS= read -r seeds; do
    targets+=("fuzz_$(basename "$seeds" .seeds)")
  done < <(ls "$build"/fuzz/*.seeds)
fi
# The build runs its own tools (settings files, the help file, the manual), sanitized here
# too: a leak at their exit is no fault of the build.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# The workbook harness starts the reader program of the build; it is built beside them.
nice -n 19 cmake --build "$build" -j"${GRADIX_JOBS:-$(nproc)}" --target "${targets[@]}" gradix-xls-reader >&2
echo "$build"
