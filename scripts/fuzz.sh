#!/usr/bin/env bash
# Runs one fuzz harness: scripts/fuzz.sh NAME [SECONDS]   (NAME: ini, layout, expression, ...)
# Builds the clang fuzzing build in build-fuzz/ (or $GRADIX_FUZZ_BUILD_DIR), replays the
# harness's seeds and kept findings, and fuzzes at low priority. A finding is saved under
# build-fuzz/fuzz/findings/NAME/; once mended, keep it in fuzz/regressions/NAME/.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 NAME [SECONDS]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
GRADIX_FUZZ_BUILD_DIR=$("$here/scripts/fuzz-build.sh" "$1") exec "$here/scripts/fuzz-run.sh" "$1" "${2:-60}"
