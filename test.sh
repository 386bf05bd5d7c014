#!/usr/bin/env bash
# Builds the timer and runs every test, first installing whatever the build
# and the tests need (make and the compiler too).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh test
exec make test "$@"
