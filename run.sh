#!/usr/bin/env bash
# Builds the timer and starts it, first installing whatever building and
# running need (make and the compiler too), so it works on a machine that
# has only git; the tools of the tests and other targets are left out.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
exec make run "$@"
