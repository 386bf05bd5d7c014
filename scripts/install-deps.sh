#!/usr/bin/env bash
# Installs the Debian packages that building and running the timer need,
# and those of each purpose named. Every list of packages the scripts and
# targets install stands here, under its purpose. Does nothing when all of
# them are present already.
# Usage: install-deps.sh [PURPOSE...]
set -euo pipefail

build=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-svg-dev qt6-wayland libgl-dev
    # Screen-reader support and its test reach into Qt's private API.
    qt6-base-private-dev
    libsndfile1-dev libsdl2-dev
    # The window's state where no window manager answers, set on the X
    # server itself.
    libxcb1-dev
    # The desktop's face found by fontconfig's match before the first frame.
    libfontconfig-dev
    # The CJK face, and fontTools to cut it down to the program's texts;
    # DejaVu, fontconfig's own face, which the tests' fresh set names.
    fonts-noto-cjk fonttools fonts-dejavu-core
)

packages=()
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
    fonts)
        # Debian's Noto faces as desktops bring them, for make test-fonts.
        packages+=(fonts-noto-core fonts-noto-extra)
        ;;
    package-test)
        # The package test also checks the package with lintian.
        packages+=(lintian)
        ;&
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
        # A virtual X screen for the figures taken on the xcb platform, and
        # a headless compositor with Qt's client for those on Wayland.
        packages+=(xvfb xauth weston qt6-wayland)
        ;;
    pulseaudio)
        packages+=(pulseaudio pulseaudio-utils dbus-daemon)
        ;;
    pipewire)
        # pactl from pulseaudio-utils talks to pipewire-pulse too.
        packages+=(pipewire pipewire-bin wireplumber pipewire-pulse pulseaudio-utils dbus-daemon)
        ;;
    screenshot)
        packages+=(xvfb xdotool imagemagick)
        ;;
    orca)
        packages+=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng at-spi2-core
            python3-pyatspi python3-gi gir1.2-atspi-2.0 openbox pulseaudio xdotool xvfb dbus-daemon)
        ;;
    desktops)
        # KWin draws no border without its style.
        packages+=(xvfb xauth openbox xfwm4 mutter kwin-x11 kwin-style-breeze wmctrl dbus-x11 xdotool x11-utils
            x11-apps gnome-shell xwayland python3-gi gir1.2-glib-2.0 qt6-wayland
            kwin-wayland plasma-wayland-protocols libwayland-dev gcc imagemagick sway grim wtype)
        ;;
    projector)
        packages+=(xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils x11-apps x11-utils xdotool
            wmctrl dbus-x11 openbox xfwm4 kwin-x11 kwin-style-breeze gnome-shell xwayland python3-gi
            gir1.2-glib-2.0 gir1.2-gdkpixbuf-2.0 qt6-wayland)
        ;;
    windows)
        packages+=(
            # The cross compilers with the posix thread model, which Qt needs.
            g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
            binutils-mingw-w64-x86-64
            # Qt's host tools (moc, rcc, uic) of the same version as the
            # cross Qt; the Linux build's Qt and libsndfile build the others.
            qt6-base-dev-tools
            ninja-build
            # apt-get source unpacks with dpkg-source.
            dpkg-dev
            zip
            # Running it and looking at it.
            wine wine64 xvfb xauth xdotool imagemagick
        )
        ;;
    debian13)
        # The fresh Debian 13 root is made with debootstrap.
        packages+=(debootstrap)
        ;;
    *)
        echo "install-deps.sh: unknown purpose '$purpose'" >&2
        exit 2
        ;;
    esac
done
# Every purpose but the Debian 13 root's runs beside a build of the program.
[[ $* == debian13 ]] || packages+=("${build[@]}")

source "$(dirname "$0")/lib.sh"
tambrisk_install_packages "${packages[@]}"
