#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command with the sanitizer options of the hardening runs: stop at
# the first report with a failing exit status, look for leaks, and pass over
# the leaks of third-party libraries listed in lsan.supp beside this script.
# Usage: with-options.sh <command> [<argument>...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
exec "$@"
