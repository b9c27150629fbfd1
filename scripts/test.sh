#!/usr/bin/env bash
# Sets up and builds the whole tree twice, warnings as errors: with GCC in build/ (the tests
# run from there) and with clang in build-fuzz/ (sanitizers and fuzzing instrumentation, so
# the same build serves the fuzz harnesses). Fuzzes each harness for $GRADIX_FUZZ_SECONDS
# (30) beyond its seeds (GRADIX_FUZZ_SECONDS=0: no fuzzing), then runs every test headless;
# the tests come last so that their summary closes the output. Arguments go to ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
export GRADIX_WERROR=${GRADIX_WERROR:-ON}
"$here/scripts/build.sh"
"$here/scripts/fuzz-build.sh" --all >/dev/null
seconds=${GRADIX_FUZZ_SECONDS:-30}
if [ "$seconds" != 0 ]; then
  "$here/scripts/fuzz-all.sh" "$seconds"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${GRADIX_BUILD_DIR:-$here/build}" --output-on-failure -j"$(nproc)" "$@"
