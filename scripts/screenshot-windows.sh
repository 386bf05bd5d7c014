#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes docs/screenshot-windows.png: the Windows build's window as it opens
# under Wine, on a virtual X screen of 1280 x 1024 and in a fresh Wine prefix
# of its own. Needs make windows first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=$(ls "$root"/build-windows/tambrisk-*-windows-x64/tambrisk.exe 2>/dev/null | head -n 1)
output=$root/docs/screenshot-windows.png
[[ -n $program ]] || { echo "No Windows build: run 'make windows' first" >&2; exit 1; }

# On a virtual screen of its own: the script runs itself again inside it.
if [[ -z ${TAMBRISK_ON_XVFB:-} ]]; then
    exec env TAMBRISK_ON_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
cleanup() {
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

wineboot -i
SDL_AUDIODRIVER=dummy wine "$program" >/dev/null 2>&1 &
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tambrisk' | head -n 1) ||
    { echo "The window did not appear" >&2; exit 1; }
# Mapped is not yet painted.
sleep 2
xdotool getwindowgeometry "$window"
import -window "$window" "$output"
echo "Wrote $output"
