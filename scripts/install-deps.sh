#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building and running the timer
# need, and those of each purpose named: test (what `make test` runs),
# package, fuzz, bench. Other words are taken as more packages to install.
# Does nothing when all of them are present already.
# Usage: install-deps.sh [PURPOSE|PACKAGE...]
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-svg-dev qt6-wayland libgl-dev
    # Screen-reader support and its test reach into Qt's private API.
    qt6-base-private-dev
    libsndfile1-dev libsdl2-dev
    # The window's state where no window manager answers, set on the X
    # server itself.
    libxcb1-dev
    # The CJK face, and fontTools to cut it down to the program's texts.
    fonts-noto-cjk fonttools
)

for purpose in "$@"; do
    case $purpose in
    test)
        packages+=(
            # A virtual X screen, the AT-SPI bus, a client of it and keys
            # typed in, for the screen-reader test.
            xvfb xauth at-spi2-core python3-gi gir1.2-atspi-2.0 xdotool
            # The tests' own message buses.
            dbus-daemon
            # The checks of the menu entry, the software-centre description,
            # the changelog and the manual page.
            desktop-file-utils appstream dpkg-dev groff-base
        )
        ;;
    package)
        # The package's library dependencies, read off the program by
        # dpkg-shlibdeps, which finds the binaries with file.
        packages+=(dpkg-dev file)
        ;;
    fuzz)
        # clang, its libFuzzer and sanitizer runtimes, and the symbolizer
        # that names the frames of their reports.
        packages+=(clang libclang-rt-14-dev llvm)
        ;;
    bench)
        # A virtual X screen for the figures taken on the xcb platform.
        packages+=(xvfb xauth)
        ;;
    *)
        packages+=("$purpose")
        ;;
    esac
done

source "$(dirname "$0")/lib.sh"
tambrisk_install_packages "${packages[@]}"
