#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Nothing started for a test outlives it. A service asked for on the tests'
# own session bus is not started at all; one that a desktop's bus started
# ends with that bus, although it left the bus as its parent and takes no
# notice of the bus going, as services written for a whole session do; and
# scripts/no-leftovers.sh fails a run that leaves a process behind, and
# ends it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-buscleanup.XXXXXX")
tambrisk_on_exit "rm -rf '$work'"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Waits up to ten seconds for the command to succeed.
wait_until() {
    local _
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# An ended process whose new parent never reaps it stays a zombie: gone too.
gone() {
    local state
    state=$(ps -o stat= -p "$1") || return 0
    [[ $state == Z* ]]
}

# The service, found where a desktop's bus looks for services; it writes its
# process id and never answers.
service=io.github.tambrisk.Leftover
mkdir -p "$work/share/dbus-1/services"
cat >"$work/share/dbus-1/services/$service.service" <<EOF
[D-BUS Service]
Name=$service
Exec=/bin/sh -c 'echo \$\$ >"$work/started"; exec sleep 600'
EOF
export XDG_DATA_DIRS=$work/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
ask_for_service="dbus-send --session --print-reply --reply-timeout=500 --dest=$service / $service.Ping"

echo "== the tests' own session bus"
# In a shell of its own, which stops the bus as it exits.
answer=$(bash -c "source '$here/../scripts/lib.sh'; tambrisk_start_session_bus; $ask_for_service" 2>&1)
if [[ $answer == *org.freedesktop.DBus.Error.ServiceUnknown* ]]; then
    echo "  the service is unknown there"
else
    fail "asked for, the service got: $answer"
fi
if [[ -s $work/started ]]; then
    fail "the service was started, as process $(cat "$work/started")"
    kill "$(cat "$work/started")" 2>/dev/null
fi

echo "== a desktop's session bus, as GNOME Shell and the window managers get"
address=unix:path=$work/desktop-bus
bus=$(dbus-daemon --session --fork --address="$address" --print-pid=1)
DBUS_SESSION_BUS_ADDRESS=$address $ask_for_service >/dev/null 2>&1
if ! wait_until test -s "$work/started"; then
    fail "the bus did not start the service"
else
    started=$(cat "$work/started")
    tambrisk_stop_bus "$bus"
    if wait_until gone "$started"; then
        echo "  the service ended with the bus"
    else
        fail "the service, process $started, outlived its bus"
        kill "$started"
    fi
fi
wait_until gone "$bus" || fail "the bus, process $bus, still runs"

echo "== a run that leaves a process behind"
"$here/../scripts/no-leftovers.sh" bash -c "setsid sleep 600 & echo \$! >'$work/escaped'" 2>"$work/report"
status=$?
escaped=$(cat "$work/escaped")
if ((status == 0)); then
    fail "the run passed with process $escaped left"
elif ! grep -q "^$escaped sleep 600" "$work/report"; then
    fail "the report does not name process $escaped: $(cat "$work/report")"
else
    echo "  failed, naming the process left"
fi
wait_until gone "$escaped" || fail "the process left, $escaped, still runs"
"$here/../scripts/no-leftovers.sh" bash -c 'sleep 0.2 & exit 3'
status=$?
((status == 3)) || fail "a clean run's own status 3 came back as $status"

((failures == 0)) && echo "All passed"
exit $((failures > 0))
