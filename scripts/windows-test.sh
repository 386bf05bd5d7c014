#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test suite on the Windows build: windows-test.sh <build folder>
# Cross-builds the program with its tests, then runs CTest under Wine in a
# prefix made for this run and removed after it, on a virtual X screen
# (the tests themselves take Qt's offscreen platform and SDL's dummy or
# disk driver).
set -euo pipefail

source=$(cd "$(dirname "$0")/.." && pwd)
source "$source/scripts/lib.sh"
build=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=$(tambrisk_jobs)
started=$SECONDS

TAMBRISK_WINDOWS_TESTS=ON "$source/scripts/windows-build.sh" "$build"
echo "== tests"
cmake --build "$build/cross" -j "$jobs"

prefix=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-wine.XXXXXX")
tambrisk_on_exit "rm -rf '$prefix'"
tambrisk_wine_env "$prefix"
# Wine's windowing needs an X display even for offscreen programs.
tambrisk_start_virtual_screen

# Qt's offscreen platform on Windows reads fonts from one folder, not
# from the system. It gets the faces a fresh machine has, whatever else
# the host has installed (desktops bring every Noto script face), so the
# tests that draw text see the same faces on every host.
fonts=$prefix/fonts
mkdir -p "$fonts"
while read -r face; do
    find /usr/share/fonts -type f -name "$face" -exec ln -sf {} "$fonts/" \;
done <"$source/tests/freshfaces.txt"
export QT_QPA_FONTDIR="Z:$fonts"

t0=$SECONDS
# One server for the whole run, so that every test starts quickly.
wineserver -p
wineboot -i >/dev/null 2>&1
# The 24-hour clock the Linux suite gets from the C locale; the regional
# settings' own test writes the others.
wine reg add 'HKCU\Control Panel\International' /v sTimeFormat /d H:mm:ss /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\International' /v sShortTime /d H:mm /f >/dev/null 2>&1
echo "== Wine prefix $prefix: $((SECONDS - t0)) s"

t0=$SECONDS
status=0
# Under Wine a day of Ticks takes minutes: the soak runs a quarter of it.
(cd "$build/cross" && TAMBRISK_SOAK_SECONDS=21600 ctest --output-on-failure -j "$jobs") || status=$?
echo "== tests under Wine: $((SECONDS - t0)) s"
echo "make test-windows took $((SECONDS - started)) s"
exit "$status"
