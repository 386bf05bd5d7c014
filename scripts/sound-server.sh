#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against a sound server of its own, pulseaudio or pipewire
# (with wireplumber and pipewire-pulse), in a private runtime directory and
# session bus. What its default sink plays is recorded into RECORDING as
# raw 48 kHz mono signed 16-bit samples, from before the command starts
# until after it ends: PipeWire's null sink through its monitor, PulseAudio's
# pipe sink directly. The packages are installed first.
#   scripts/sound-server.sh pulseaudio|pipewire RECORDING COMMAND...
set -euo pipefail
source "$(dirname "$0")/lib.sh"

server=$1 recording=$2
shift 2
case $server in
    pulseaudio | pipewire) "$(dirname "$0")/install-deps.sh" "$server" ;;
    *) echo "unknown sound server: $server" >&2; exit 2 ;;
esac

XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-sound.XXXXXX")
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
tambrisk_on_exit "rm -rf '$XDG_RUNTIME_DIR'"
# Nothing of this user's own configuration or of a desktop's server.
export HOME=$XDG_RUNTIME_DIR PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
unset PULSE_RUNTIME_PATH PIPEWIRE_REMOTE
tambrisk_start_session_bus

log=$XDG_RUNTIME_DIR/server.log
if [[ $server == pulseaudio ]]; then
    # The monitor of PulseAudio's null sink drops what the sink rendered
    # while nothing played, and with it the time before a first cue, so
    # PulseAudio writes its sink to a pipe instead, on the system's clock.
    mkfifo "$XDG_RUNTIME_DIR/cues.fifo"
    cat "$XDG_RUNTIME_DIR/cues.fifo" >"$recording" &
    tambrisk_on_exit "kill $! 2>/dev/null"
    pulseaudio --daemonize=no --exit-idle-time=-1 --use-pid-file=no -n --load=module-native-protocol-unix \
        --load="module-pipe-sink file=$XDG_RUNTIME_DIR/cues.fifo sink_name=cues format=s16le rate=48000 channels=1 use_system_clock_for_timing=yes" \
        >"$log" 2>&1 &
    tambrisk_on_exit "kill $! 2>/dev/null"
else
    for daemon in pipewire wireplumber pipewire-pulse; do
        "$daemon" >>"$log" 2>&1 &
        tambrisk_on_exit "kill $! 2>/dev/null"
    done
fi
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
    echo "$server did not come up:" >&2
    cat "$log" >&2
    exit 1
fi
if [[ $server == pipewire ]]; then
    pactl load-module module-null-sink sink_name=cues >/dev/null
    parec -d cues.monitor --raw --format=s16le --rate=48000 --channels=1 >"$recording" &
    tambrisk_on_exit "kill $! 2>/dev/null"
fi
pactl set-default-sink cues
sleep 0.5
"$@"
sleep 0.5
