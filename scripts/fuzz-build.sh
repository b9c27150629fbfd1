#!/usr/bin/env bash
# Builds fuzz harnesses with clang (libFuzzer, ASan, UBSan) in build-fuzz/ (or
# $GRADIX_FUZZ_BUILD_DIR): scripts/fuzz-build.sh [NAME...]; every harness when none is named.
# Prints the build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${GRADIX_FUZZ_BUILD_DIR:-$here/build-fuzz}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGRADIX_FUZZ=ON >/dev/null
targets=()
if (($#)); then
  for name in "$@"; do targets+=("fuzz_$name"); done
else
  while IFS= read -r seeds; do
    targets+=("fuzz_$(basename "$seeds" .seeds)")
  done < <(ls "$build"/fuzz/*.seeds)
fi
# The workbook harness starts the reader program of the build; it is built beside them.
nice -n 19 cmake --build "$build" -j"${GRADIX_JOBS:-$(nproc)}" --target "${targets[@]}" gradix-xls-reader >&2
echo "$build"
