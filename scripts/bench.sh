#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the benchmark program given with its arguments. Without a display,
# the figures taken on the xcb platform get a virtual 1920 x 1080 screen,
# named in TAMBRISK_BENCH_XCB_DISPLAY; everything else keeps running
# offscreen. Those taken on Wayland get a headless weston.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The sound servers the cue onsets are heard through, installed before the
# clock of any scenario runs.
"$(dirname "$0")/install-deps.sh" pulseaudio pipewire
if [[ -z ${DISPLAY:-} ]]; then
    tambrisk_start_virtual_screen 1920x1080
    export TAMBRISK_BENCH_XCB_DISPLAY=$DISPLAY
    unset DISPLAY
fi
# Without one, every program on the xcb platform would start a bus of its own
# through the display, which outlives the benchmark with what it started.
[[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] || tambrisk_start_session_bus
# The figures taken on Wayland get a headless weston of their own, whatever
# the session runs; without it they are reported missing.
if tambrisk_start_headless_weston 1920x1080; then
    export TAMBRISK_BENCH_WAYLAND_RUNTIME=$tambrisk_weston_runtime
    export TAMBRISK_BENCH_WAYLAND_DISPLAY=$tambrisk_weston_display
fi
# Not exec: the screen, the bus and weston are stopped when the benchmark has ended.
"$@"
