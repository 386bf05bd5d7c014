#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes docs/screenshot.png: the timer's window as it opens, taken on a
# virtual X screen of its own. Needs a build (make build) first.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

program=$tambrisk_root/${BUILD_DIR:-build}/tambrisk
output=$tambrisk_root/docs/screenshot.png
[[ -x $program ]] || { echo "No $program: run 'make build' first" >&2; exit 1; }

# The capture tools, only for this script.
"$tambrisk_root/scripts/install-deps.sh" screenshot
tambrisk_start_virtual_screen

(cd "$tambrisk_root" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$program") &
program_pid=$!
tambrisk_on_exit "kill $program_pid 2>/dev/null"

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) ||
    { echo "The window did not appear" >&2; exit 1; }
# Mapped is not yet painted.
sleep 1
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "Wrote $output"
