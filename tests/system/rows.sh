# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# How a desktop test runs its rows: the script fills the array rows with
# each row's name and the command that runs it, and ends with run_rows and
# the names asked for. Source it after x11_windows.sh, whose fail counts
# the failures.

declare -A rows

# Runs each named row, then says whether all passed; exits 1 if not.
run_rows() {
    local name
    for name in "$@"; do
        if [[ -n ${rows[$name]+set} ]]; then
            eval "${rows[$name]}"
        else
            fail "no such window manager: $name"
        fi
    done
    if ((failures)); then
        echo "$failures failures"
        exit 1
    fi
    echo "All passed"
}
