#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program as a screen reader sees it from outside: on a virtual X
# screen with a session bus and the AT-SPI bus, read by an AT-SPI client.
# JOINS says when the program joins the AT-SPI bus: "when-asked" where it
# follows the desktop's status, "from-start" where it is built always on.
# Usage: tst_atspi.sh PROGRAM JOINS
set -euo pipefail
program=$1
joins=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
tambrisk_start_virtual_screen

tambrisk_start_session_bus
tambrisk_start_accessibility_bus

# The system's Python, which the gi bindings are built for.
/usr/bin/python3 "$here/atspi_client.py" "$program" "$joins"
