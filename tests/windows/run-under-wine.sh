#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one Windows test program under Wine, in the prefix make test-windows
# made for the run: run-under-wine.sh <DLL folders, ":"-separated> <test> [arguments]
# A test without a console window logs to the debugger rather than to its
# standard output, as QtTest does on Windows: its log goes to a file instead,
# printed when it ends.
set -euo pipefail

folders=$1
shift
: "${WINEPREFIX:?run the Windows tests through make test-windows}"
path=
IFS=: read -ra list <<<"$folders"
for folder in "${list[@]}"; do
    path+="Z:${folder//\//\\};"
done
export WINEPATH="$path${WINEPATH:-}" WINEDEBUG=${WINEDEBUG:--all}
# Wine keeps the host's QT_ variables from Windows programs, but hands each
# WINEQT_ one on under its name without the prefix.
for name in $(compgen -e); do
    [[ $name == QT_* ]] && export "WINE$name=${!name}"
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
wine "$@" -o "Z:${log//\//\\},txt" || status=$?
cat "$log"
exit "$status"
