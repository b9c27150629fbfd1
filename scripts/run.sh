#!/usr/bin/env bash
# Sets up, builds and starts the program. Arguments go to the program (a journal file).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
exec "${GRADIX_BUILD_DIR:-$here/build}/bin/gradix" "$@"
