#!/usr/bin/env bash
# Sets up and builds, builds the fuzz harnesses with clang and fuzzes each for
# $GRADIX_FUZZ_SECONDS (30) beyond its seeds (GRADIX_FUZZ_SECONDS=0: no fuzzing), then runs
# every test headless; the tests come last so that their summary closes the output.
# Arguments go to ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
seconds=${GRADIX_FUZZ_SECONDS:-30}
if [ "$seconds" != 0 ]; then
  "$here/scripts/fuzz-all.sh" "$seconds"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${GRADIX_BUILD_DIR:-$here/build}" --output-on-failure -j"$(nproc)" "$@"
