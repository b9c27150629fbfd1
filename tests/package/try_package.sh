#!/usr/bin/env bash
# try_package.sh BUILD_DIR MAKE_JOURNAL FIXTURES: makes the Debian package of BUILD_DIR with CPack,
# unpacks it into a temporary root (dpkg-deb -x) and runs its programs from there with
# HOME set to empty folders: the user's data must land in each user's own folder and
# nothing may be written under the unpacked tree.
set -euo pipefail
build=$1
make_journal=$2
fixtures=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package of this build.
(cd "$build" && cpack --config CPackConfig.cmake -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1) \
  || { cat "$tmp/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^#define GRADIX_VERSION "\(.*\)"$/\1/p' "$build/generated/GradixVersion.h")
deb=$tmp/cpack/gradix_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no package $deb: $(ls "$tmp/cpack")"
[ "$(dpkg-deb -f "$deb" Package)" = gradix ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libqt6help6 libfreexl1 libquazip1-qt6 qt6-qpa-plugins libqt6sql6-sqlite; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

root=$tmp/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
for f in bin/gradix bin/gradix-cli lib/gradix/gradix-xls-reader \
         share/applications/gradix.desktop share/icons/hicolor/48x48/apps/gradix.png \
         share/man/man1/gradix.1.gz share/man/man1/gradix-cli.1.gz \
         share/doc/gradix/copyright share/doc/gradix/changelog.gz; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
# Every installation file the build makes beside the executables is in share/gradix.
made=$(cd "$build" && ninja -t targets all | sed -n 's|^bin/\([^:]*\): CUSTOM_COMMAND$|\1|p')
[ -n "$made" ] || fail "no installation files among the build's outputs"
for f in $made; do
  [ -f "$usr/share/gradix/$f" ] || fail "installation file $f is not in the package"
done
desktop-file-validate "$usr/share/applications/gradix.desktop" || fail "desktop entry"

listing() { (cd "$root" && find . -printf '%p %s %m %T@\n' | sort); }
listing >"$tmp/before"

# A user with an empty home folder runs gradix-cli from the unpacked tree.
mkdir -p "$tmp/home1" "$tmp/home2" "$tmp/work"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_DIRS XDG_CONFIG_DIRS
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
cd "$tmp/work"
cli=$usr/bin/gradix-cli
[ "$(HOME=$tmp/home1 "$cli" --version)" = "gradix-cli $version" ] || fail "gradix-cli --version"

"$make_journal" group.db3 || fail "fixture journal"
HOME=$tmp/home1 "$cli" import-csv group.db3 "$fixtures/sample.csv" >csv.out 2>&1 \
  || { cat csv.out; fail "import-csv"; }
HOME=$tmp/home1 "$cli" import-xls group.db3 "$fixtures/sample.xls" --first-row 2 \
  --column "Фамилия, имя и отчество=1" >xls.out 2>&1 \
  || { cat xls.out; fail "import-xls through the helper program in lib/gradix"; }
HOME=$tmp/home1 "$cli" show group.db3 >show.out 2>&1 || { cat show.out; fail "show"; }
grep -q "Орлова" show.out || { cat show.out; fail "the imported graduate is not in the journal"; }
HOME=$tmp/home1 "$cli" print group.db3 --document 5 --all --out diploma.pdf >print.out 2>&1 \
  || { cat print.out; fail "print"; }
pdftotext diploma.pdf diploma.txt
grep -q "Иванов" diploma.txt || fail "the printed diploma lacks the graduate's name"

data1=$tmp/home1/.local/share/Tarvenik/gradix
ls "$data1"/Blanks/Defaults/*.fr3 >/dev/null 2>&1 || fail "factory layouts not in $data1/Blanks/Defaults"
ls "$data1"/Blanks/*.fr3 >/dev/null 2>&1 || fail "layouts not in $data1/Blanks"
[ -d "$data1/Templates" ] || fail "no templates folder in $data1"

# A second user starts the program itself: their own folder, the first user's untouched.
(cd "$tmp/home1" && find . -printf '%p %s %T@\n' | sort) >"$tmp/home1.before"
HOME=$tmp/home2 "$usr/bin/gradix" >gui.out 2>&1 &
gui=$!
data2=$tmp/home2/.local/share/Tarvenik/gradix
for _ in $(seq 1 120); do
  [ -d "$data2/Templates" ] && ls "$data2"/Blanks/Defaults/*.fr3 >/dev/null 2>&1 && break
  kill -0 "$gui" 2>/dev/null || { cat gui.out; fail "gradix ended at start"; }
  sleep 0.5
done
kill "$gui" 2>/dev/null || true
wait "$gui" 2>/dev/null || true
[ -d "$data2/Templates" ] || { cat gui.out; fail "gradix made no templates folder in $data2"; }
ls "$data2"/Blanks/Defaults/*.fr3 >/dev/null 2>&1 || fail "gradix put no layouts in $data2"
(cd "$tmp/home1" && find . -printf '%p %s %T@\n' | sort) >"$tmp/home1.after"
diff "$tmp/home1.before" "$tmp/home1.after" || fail "the second user's run changed the first user's folder"

listing >"$tmp/after"
diff "$tmp/before" "$tmp/after" || fail "something was written under the unpacked tree"
echo "package $version: unpacked, run by two users, nothing written under the tree"
