#!/usr/bin/env bash
# Builds the timer and starts it, first installing whatever the build needs
# (make and the compiler too), so it works on a machine that has only git.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
exec make run "$@"
