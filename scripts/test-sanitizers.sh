#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitizers/ (or $GRADIX_SANITIZER_BUILD_DIR) and runs every test headless.
# Any sanitizer report fails the test that caused it. Slow: not part of CI's run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${GRADIX_SANITIZER_BUILD_DIR:-$here/build-sanitizers}

"$here/scripts/setup.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRADIX_SANITIZE=ON -DGRADIX_BUILD_BENCHMARKS=OFF >/dev/null
nice -n 19 cmake --build "$build" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/scripts/sanitizers/lsan.supp:print_suppressions=0}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
