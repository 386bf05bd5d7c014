#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the Windows build under Wine: run-windows.sh <build folder>
# Wine keeps its state in a prefix of its own, made on first use
# (WINEPREFIX overrides it). Without a display the program gets a virtual
# screen of 1280 x 1024.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

exe=$(ls "$1"/tambrisk-*-windows-x64/tambrisk.exe 2>/dev/null | head -n 1)
[[ -n $exe ]] || { echo "No Windows build in $1: run 'make windows' first" >&2; exit 1; }
exe=$(realpath "$exe")
tambrisk_wine_env "${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tambrisk/wine}"

if [[ ! -d $WINEPREFIX ]]; then
    echo "Making the Wine prefix $WINEPREFIX"
    wineboot -i
fi
[[ -n ${DISPLAY:-} ]] || tambrisk_start_virtual_screen
wine "$exe"
