#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program as a screen reader sees it from outside: on a virtual X
# screen with a session bus and the AT-SPI bus, read by an AT-SPI client.
# Usage: tst_atspi.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
work=$(mktemp -d)
tambrisk_on_exit "rm -rf '$work'"
tambrisk_start_virtual_screen

DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/dbus.pid")
export DBUS_SESSION_BUS_ADDRESS
tambrisk_on_exit "kill $(cat "$work/dbus.pid") 2>/dev/null"
# The launcher keeps whether accessibility is wanted in GSettings; a memory
# backend starts it off, whatever this user's own settings say.
GSETTINGS_BACKEND=memory /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
tambrisk_on_exit "kill $! 2>/dev/null"

# The system's Python, which the gi bindings are built for.
/usr/bin/python3 "$here/atspi_client.py" "$program"
