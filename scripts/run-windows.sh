#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the Windows build under Wine: run-windows.sh <build folder>
# Wine keeps its state in a prefix of its own, made on first use
# (WINEPREFIX overrides it). Without a display the program gets a virtual
# screen of 1280 x 1024.
set -euo pipefail

exe=$(ls "$1"/tambrisk-*-windows-x64/tambrisk.exe 2>/dev/null | head -n 1)
[[ -n $exe ]] || { echo "No Windows build in $1: run 'make windows' first" >&2; exit 1; }
exe=$(realpath "$exe")
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tambrisk/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or HTML engine: the program needs neither, and Wine would offer
# to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [[ ! -d $WINEPREFIX ]]; then
    echo "Making the Wine prefix $WINEPREFIX"
    wineboot -i
fi
if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$exe"
fi
exec wine "$exe"
