#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds into build/ (or
# $GRADIX_BUILD_DIR) and writes build/gradix_<version>_amd64.deb, then runs lintian on it.
# Install it with: sudo apt install ./build/gradix_<version>_amd64.deb
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${GRADIX_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
version=$(sed -n 's/^#define GRADIX_VERSION "\(.*\)"$/\1/p' "$build/generated/GradixVersion.h")
arch=$(dpkg --print-architecture)
deb=$build/gradix_${version}_${arch}.deb
rm -f "$deb"
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
if [ ! -f "$deb" ]; then
  echo "package.sh: cpack wrote no $deb" >&2
  exit 1
fi
echo "$deb"
if command -v lintian >/dev/null 2>&1; then
  lintian --info "$deb" || true
fi
