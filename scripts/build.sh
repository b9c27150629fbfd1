#!/usr/bin/env bash
# Configures and builds into build/ (or $GRADIX_BUILD_DIR).
# GRADIX_WERROR=ON|OFF sets whether warnings are errors (unset: as configured before).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${GRADIX_BUILD_DIR:-$here/build}
options=()
if [ -n "${GRADIX_WERROR:-}" ]; then options+=("-DGRADIX_WERROR=$GRADIX_WERROR"); fi
# Configure every time: subsystem folders join the build when they appear.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
