#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building and testing need.
# Does nothing when all of them are present already.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-svg-dev qt6-wayland libgl-dev
    # The accessibility test switches Qt's accessibility on through it.
    qt6-base-private-dev
    libsndfile1-dev libsdl2-dev
    fonts-noto-cjk
    xvfb xauth
    # The AT-SPI bus, a client of it and keys typed in, for the screen-reader test.
    at-spi2-core python3-gi gir1.2-atspi-2.0 xdotool
    dbus-daemon
    desktop-file-utils appstream dpkg-dev file
    # The manual page's formatter, and Debian's checks of the built package.
    groff-base lintian
    # The fuzzers: clang, its libFuzzer and sanitizer runtimes, and the
    # symbolizer that names the frames of their reports.
    clang libclang-rt-14-dev llvm
)
# Callers may name more (scripts/install-windows-deps.sh).
packages+=("$@")

source "$(dirname "$0")/lib.sh"
tambrisk_install_packages "${packages[@]}"
