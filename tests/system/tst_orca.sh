#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program as a blind user hears it: the real Orca on a virtual X screen
# with a window manager, the session and AT-SPI buses, and speech through
# speech-dispatcher into a silent sound sink. What Orca says is read from its
# debug log. Installs what it needs; run by make test-orca.
# Usage: tst_orca.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib.sh"
"$here/../../scripts/install-deps.sh" orca

work=$(mktemp -d)
tambrisk_on_exit "rm -rf '$work'"
# A home of its own: Orca and speech-dispatcher keep settings and sockets there.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config \
    XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
tambrisk_start_virtual_screen

tambrisk_start_session_bus
openbox >"$work/openbox.log" 2>&1 &
tambrisk_on_exit "kill $! 2>/dev/null"
tambrisk_start_accessibility_bus "$work/bus.log"
# speech-dispatcher's espeak-ng output, and Orca with it, hangs without a
# sound sink: a null one takes the speech.
pulseaudio -n --daemonize=no --exit-idle-time=-1 -L module-native-protocol-unix \
    -L "module-null-sink sink_name=silent" >"$work/pulse.log" 2>&1 &
tambrisk_on_exit "kill $! 2>/dev/null"
# Started here, not spawned by Orca, so that it stops with the rest.
speech-dispatcher --run-single --timeout 0 --communication-method unix_socket --socket-path default \
    >"$work/speech.log" 2>&1 &
tambrisk_on_exit "kill $! 2>/dev/null"

# Orca's debug file is block-buffered; a line-buffered copy of its launcher
# lets the log be read while it speaks.
sed "s/open(args.debug_file, 'w')/open(args.debug_file, 'w', buffering=1)/" "$(command -v orca)" >"$work/orca"
chmod +x "$work/orca"

# The system's Python, which the gi bindings are built for.
/usr/bin/python3 "$here/orca_client.py" "$program" "$work/orca" "$work/orca.log"
