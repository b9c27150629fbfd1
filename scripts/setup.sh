#!/usr/bin/env bash
# Installs everything the build, the tests, the package and the program need on Debian 12,
# and nothing else: the Debian package's dependencies are the run-time side of this list.
# Safe to run again: it does nothing (and says nothing) when all is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-translations-l10n
  libgl-dev libxkbcommon-dev
  libsqlite3-dev libsqlitecpp-dev
  libfreexl-dev libquazip1-qt6-dev libshp-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-documentation-tools
  clang libfuzzer-14-dev libclang-rt-14-dev
  libbenchmark-dev
  xvfb xauth poppler-utils locales
  dpkg-dev file help2man desktop-file-utils lintian
  fonts-liberation2 fonts-dejavu-core adwaita-icon-theme
  libqrencode-dev libzbar-dev
  postgresql-15 libpq-dev
)

# Machines that come with their own Node.js already have npm; others take Debian's.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Exports are tried under a Russian locale (decimal commas must never reach a file).
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo sh -c 'grep -q "^ru_RU.UTF-8 UTF-8" /etc/locale.gen || echo "ru_RU.UTF-8 UTF-8" >> /etc/locale.gen; locale-gen ru_RU.UTF-8 >/dev/null'
fi

# Name declension rules come from the npm registry, pinned by package-lock.json.
if [ ! -f "$here/third_party/node_modules/petrovich/rules.json" ] \
   || [ ! -f "$here/third_party/node_modules/sex-by-russian-name/dist/names.js" ]; then
  (cd "$here/third_party" && npm ci --silent --no-audit --no-fund --ignore-scripts >/dev/null)
fi
