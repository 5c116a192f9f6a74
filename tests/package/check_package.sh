#!/usr/bin/env bash
# The Debian package end to end: CPack builds it from this build folder, its file list and fields
# are checked, and it is unpacked into a temporary root where the installed program answers --help
# and --version and passes its self-test from a folder outside the source tree, and its Python
# module imports.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb="$work/out/varnel-oled-lab_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"

expected="./usr/bin/varnel-simulator
./usr/lib/python3/dist-packages/varnel-${version}.dist-info/METADATA
./usr/lib/python3/dist-packages/varnel-${version}.dist-info/entry_points.txt
./usr/lib/python3/dist-packages/varnel/__init__.py
./usr/lib/python3/dist-packages/varnel/__init__.pyi
./usr/lib/python3/dist-packages/varnel/_stub.py
./usr/lib/python3/dist-packages/varnel/_varnel$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
./usr/lib/python3/dist-packages/varnel/py.typed
./usr/lib/python3/dist-packages/varnel/pytest_plugin.py
./usr/share/applications/varnel-oled-lab.desktop
./usr/share/doc/varnel-oled-lab/changelog.gz
./usr/share/doc/varnel-oled-lab/copyright
./usr/share/doc/varnel-oled-lab/python.md.gz
./usr/share/icons/hicolor/128x128/apps/varnel-oled-lab.png
./usr/share/icons/hicolor/256x256/apps/varnel-oled-lab.png
./usr/share/icons/hicolor/64x64/apps/varnel-oled-lab.png
./usr/share/lintian/overrides/varnel-oled-lab
./usr/share/man/man1/varnel-simulator.1.gz
./usr/share/varnel-oled-lab/V2-REFERENCE-SHA256SUMS"
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort)
[ "$files" = "$expected" ] || fail "file list differs:$(diff <(echo "$expected") <(echo "$files") | sed 's/^/ /')"

# The dependencies are those of the libraries actually linked, as dpkg-shlibdeps found them.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libpng16-16 libssl3 python3-numpy; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ "$(dpkg-deb -f "$deb" Maintainer)" == *"<"*"@"*">" ]] || fail "Maintainer is not 'name <address>'"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is not $version"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail "Description has no long text"

# Debian's own checker. Not only its errors and warnings fail the test but also its pedantic and
# informational tags (hardening, stripped sections, ...): the package has none today, so any tag is
# news worth a look. Experimental tags are left out, as they change between lintian versions.
lintian_report=$(lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" 2>&1 |
                 { grep -v '^running with root privileges' || true; }) || fail "lintian:"$'\n'"$lintian_report"
[ -z "$lintian_report" ] || fail "lintian:"$'\n'"$lintian_report"

root="$work/root"
dpkg -x "$deb" "$root"
program="$root/usr/bin/varnel-simulator"
cmp -s "$root/usr/share/varnel-oled-lab/V2-REFERENCE-SHA256SUMS" "$source/simulator/V2-REFERENCE-SHA256SUMS" ||
  fail "the packaged reference list differs from the source tree's"

mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset VARNEL_REFERENCE_LIST
[ "$("$program" --help | head -1)" = "Kibbus Simulator — DEMO ONLY" ] || fail "--help"
[ "$("$program" --version)" = "varnel-simulator (Varnel OLED Lab) $version" ] || fail "--version"
result=$("$program" --self-test out | tail -1)
[[ "$result" == "PASS: 171 "* ]] || fail "self-test of the installed program: $result"

# The module imports from the package's folder with Debian's Python 3, and pytest finds its plugin.
modules="$root/usr/lib/python3/dist-packages"
[ "$(PYTHONPATH="$modules" /usr/bin/python3 -c 'import varnel; lab = varnel.Lab(); lab.page("Timezone"); print(lab.query("page"))')" = 1 ] ||
  fail "import varnel from the package"
options=$(PYTHONPATH="$modules" /usr/bin/python3 -m pytest --help -p no:cacheprovider)
[[ "$options" == *--varnel-update* ]] || fail "pytest does not find the varnel plugin of the package"

desktop-file-validate "$root/usr/share/applications/varnel-oled-lab.desktop" || fail "desktop entry"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/varnel-simulator.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
for size in 64 128 256; do
  kind=$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/varnel-oled-lab.png")
  [[ "$kind" == "PNG image data, $size x $size,"* ]] || fail "icon ${size}: $kind"
done
echo "package $(basename "$deb"): files, fields, lintian, install, --help, --version, self-test, desktop entry, manual, icons fine"
