#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable Windows build: windows-build.sh <build folder>
# Builds (or reuses) the cross-compiled libraries, then the host tools, then
# the program with MinGW-w64, and gathers the folder and its zip. Tests are
# left out unless TAMBRISK_WINDOWS_TESTS=ON.
set -euo pipefail

source=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
source "$source/scripts/lib.sh"
jobs=$(tambrisk_jobs)
started=$SECONDS

timed() {
    local what=$1 t0=$SECONDS
    shift
    echo "== $what"
    "$@"
    echo "== $what: $((SECONDS - t0)) s"
}

prefix=$("$source/scripts/windows-deps.sh")
timed "host tools" bash -c "
    cmake -S '$source/cmake/hosttools' -B '$build/host' -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build '$build/host' -j $jobs"
timed "configure" cmake -S "$source" -B "$build/cross" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" \
    -DTAMBRISK_WINDOWS_DEPS="$prefix" -DTAMBRISK_HOST_TOOLS="$build/host" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="${TAMBRISK_WINDOWS_TESTS:-OFF}"
timed "program and zip" cmake --build "$build/cross" -j "$jobs" --target windows_zip
echo "make windows took $((SECONDS - started)) s"
