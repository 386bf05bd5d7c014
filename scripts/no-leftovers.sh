#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command and fails if anything it started outlives it. Every process
# started under it carries a mark of this run in its environment, also the
# services that a message bus started for it and that left their parent
# behind; whatever still carries the mark once the command has ended and its
# processes have had a few seconds to go is listed, ended and fails the run.
# Usage: no-leftovers.sh COMMAND...
set -uo pipefail

# A variable of its own, so that a run inside another keeps the outer's mark.
mark=TAMBRISK_RUN_$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
export "$mark=1"

# The marked processes but this script and its subshells, one a line:
# process id, then its command line.
marked() {
    local environ pid command
    for environ in $(grep -lzx "$mark=1" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
        command=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline") || continue
        echo "$pid $command"
    done
}

"$@"
status=$?

left=
for _ in $(seq 100); do
    left=$(marked)
    [[ -z $left ]] && break
    sleep 0.1
done
if [[ -n $left ]]; then
    echo "FAIL: still running after '$*':" >&2
    echo "$left" >&2
    kill $(cut -d ' ' -f 1 <<<"$left") 2>/dev/null
    for _ in $(seq 50); do
        [[ -z $(marked) ]] && break
        sleep 0.1
    done
    left=$(marked)
    [[ -n $left ]] && kill -KILL $(cut -d ' ' -f 1 <<<"$left") 2>/dev/null
    exit 1
fi
exit "$status"
