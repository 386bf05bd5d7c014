#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes docs/screenshot.png: the timer's window as it opens, taken on a
# virtual X screen of its own. Needs a build (make build) first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
program=$root/${BUILD_DIR:-build}/tambrisk
output=$root/docs/screenshot.png

[[ -x $program ]] || { echo "No $program: run 'make build' first" >&2; exit 1; }

# The capture tools, only for this script.
needed=()
command -v Xvfb >/dev/null || needed+=(xvfb)
command -v xdotool >/dev/null || needed+=(xdotool)
command -v import >/dev/null || needed+=(imagemagick)
if [[ ${#needed[@]} -gt 0 ]]; then
    as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${needed[@]}"
fi

xvfb_pid=
program_pid=
display_file=$(mktemp)
cleanup() {
    [[ -z $program_pid ]] || kill "$program_pid" 2>/dev/null || true
    [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -f "$display_file"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $display_file ]] && break
    sleep 0.1
done
[[ -s $display_file ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$display_file")
export DISPLAY

(cd "$root" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$program") &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1) ||
    { echo "The window did not appear" >&2; exit 1; }
# Mapped is not yet painted.
sleep 1
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "Wrote $output"
