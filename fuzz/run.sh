#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every fuzzer of a build folder for a bounded time, each from a copy of
# its seeds in corpus/, and fails when any of them finds a fault. The copies,
# logs and crash inputs stay in a temporary folder, kept only on failure.
# Usage: fuzz/run.sh [<build-dir>]   (default build-fuzz; FUZZ_SECONDS each, default 30)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build_dir=$(cd "${1:-$here/../build-fuzz}" && pwd)
seconds=${FUZZ_SECONDS:-30}
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "FUZZ_SECONDS must be a whole number of seconds" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-fuzz.XXXXXX")
failed=()
for seeds in "$here"/corpus/*/; do
    target=$(basename "$seeds")
    mkdir -p "$work/$target/corpus" "$work/$target/crashes"
    cp "$seeds"* "$work/$target/corpus/"
    echo "Fuzzing $target for $seconds s"
    # A run that takes ten seconds on one input counts as a hang.
    if ! "$here/../tests/sanitizers/with-options.sh" "$build_dir/fuzz/fuzz_$target" \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$work/$target/crashes/" "$work/$target/corpus" \
            > "$work/$target/log" 2>&1; then
        failed+=("$target")
        grep -v '^#[0-9]' "$work/$target/log" | tail -n 60 >&2
    else
        grep '^stat::number_of_executed_units' "$work/$target/log" || true
    fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "Fuzzers that found faults: ${failed[*]}; inputs and logs in $work" >&2
    exit 1
fi
rm -rf "$work"
echo "No fuzzer found a fault"
