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
# The clang build is quiet unless it fails; then its last lines say why.
clang_log=$(mktemp)
if ! "$here/scripts/fuzz-build.sh" --all >"$clang_log" 2>&1; then
  tail -n 60 "$clang_log"
  rm -f "$clang_log"
  echo "The clang build failed." >&2
  exit 1
fi
rm -f "$clang_log"
seconds=${GRADIX_FUZZ_SECONDS:-30}
if [ "$seconds" != 0 ]; then
  "$here/scripts/fuzz-all.sh" "$seconds"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${GRADIX_BUILD_DIR:-$here/build}" --output-on-failure -j"$(nproc)" "$@"
