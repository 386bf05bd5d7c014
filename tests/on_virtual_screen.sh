#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test program with Qt's X11 platform on a virtual X screen of its
# own, for what the offscreen platform does not have.
# Usage: on_virtual_screen.sh PROGRAM [ARGUMENT...]
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
tambrisk_start_virtual_screen
QT_QPA_PLATFORM=xcb "$@"
