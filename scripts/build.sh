#!/usr/bin/env bash
# Configures and builds into build/ (or $GRADIX_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${GRADIX_BUILD_DIR:-$here/build}
# Configure every time: subsystem folders join the build when they appear.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
