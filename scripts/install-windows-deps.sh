#!/usr/bin/env bash
# Installs the Debian packages that the Windows cross build and its run
# under Wine need. Does nothing when all of them are present already.
set -euo pipefail

packages=(
    # The cross compilers with the posix thread model, which Qt needs.
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64
    cmake ninja-build make pkg-config
    # Qt's host tools (moc, rcc, uic) of the same version as the cross Qt,
    # and what the host-side helpers (icon, cues) build against.
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libsndfile1-dev
    # apt-get source unpacks with dpkg-source.
    dpkg-dev
    zip
    # Running and looking at the result.
    wine wine64 xvfb xauth xdotool imagemagick fonts-noto-cjk
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
