#!/usr/bin/env bash
# Installs the Debian packages that the Windows cross build and its run
# under Wine need, besides those of the Linux build, whose Qt and libsndfile
# build the host tools. Does nothing when all of them are present already.
set -euo pipefail

packages=(
    # The cross compilers with the posix thread model, which Qt needs.
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64
    # Qt's host tools (moc, rcc, uic) of the same version as the cross Qt.
    qt6-base-dev-tools
    ninja-build
    # apt-get source unpacks with dpkg-source.
    dpkg-dev
    zip
    # Running it and looking at it.
    wine wine64 xvfb xauth xdotool imagemagick
)
exec "$(dirname "$0")/install-deps.sh" "${packages[@]}"
