#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes docs/screenshot-windows.png: the Windows build's window as it opens
# under Wine, on a virtual X screen of 1280 x 1024 and in a fresh Wine prefix
# of its own. Needs make windows first.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

program=$(ls "$tambrisk_root"/build-windows/tambrisk-*-windows-x64/tambrisk.exe 2>/dev/null | head -n 1)
output=$tambrisk_root/docs/screenshot-windows.png
[[ -n $program ]] || { echo "No Windows build: run 'make windows' first" >&2; exit 1; }

work=$(mktemp -d)
tambrisk_on_exit "rm -rf '$work'"
tambrisk_wine_env "$work/prefix"
tambrisk_start_virtual_screen

wineboot -i
SDL_AUDIODRIVER=dummy wine "$program" >/dev/null 2>&1 &
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tambrisk' | head -n 1) ||
    { echo "The window did not appear" >&2; exit 1; }
# Mapped is not yet painted.
sleep 2
xdotool getwindowgeometry "$window"
import -window "$window" "$output"
echo "Wrote $output"
