#!/usr/bin/env bash
# Sets up, builds and runs every test headless, then builds the fuzz harnesses with clang
# and fuzzes each for $GRADIX_FUZZ_SECONDS (30) beyond its seeds (GRADIX_FUZZ_SECONDS=0:
# no fuzzing). Arguments go to ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${GRADIX_BUILD_DIR:-$here/build}" --output-on-failure -j"$(nproc)" "$@"
seconds=${GRADIX_FUZZ_SECONDS:-30}
if [ "$seconds" != 0 ]; then
  "$here/scripts/fuzz-all.sh" "$seconds"
fi
