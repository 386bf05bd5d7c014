#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The suite on today's Debian, as a new user meets it there: a fresh Debian
# 13 root with only git, sudo and ca-certificates, the committed tree copied
# in, ./test.sh run by an unprivileged user with sudo, then the package test
# (as root, as CI runs it) and the Wayland rows of the desktop test. The
# root is made anew each run; its .debs stay in the cache folder for the next.
# Usage: test-debian13.sh [BUILD-DIR]
set -euo pipefail
[[ $(id -u) -eq 0 ]] || exec sudo --preserve-env=JOBS,DESKTOP_PRESSES "$0" "$@"
source "$(dirname "$0")/lib.sh"
trap 'exit 130' INT
trap 'exit 143' TERM

work=$(realpath -m "${1:-$tambrisk_root/build}/debian13")
root=$work/root
cache=$work/archives
user=tester
tree=/home/$user/tambrisk
jobs=$(tambrisk_jobs)
wayland_rows="gnome-wayland gnome-wayland-scale2 gnome-wayland-scale1.25 kwin-wayland"

"$tambrisk_root/scripts/install-deps.sh" debian13

started=$SECONDS
step() {
    local name=$1 begun=$SECONDS status=0
    shift
    echo "== $name"
    "$@" || status=$?
    echo "== $name: $((SECONDS - begun)) s$( ((status == 0)) || echo ", FAILED")"
    return "$status"
}
as_user() {
    chroot "$root" runuser -l "$user" -c "cd $tree && LANG=C.UTF-8 JOBS=$jobs $*"
}
as_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        JOBS="$jobs" bash -c "cd $tree && $*"
}

add_user_and_tree() {
    chroot "$root" useradd --create-home --shell /bin/bash "$user"
    echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
    chmod 440 "$root/etc/sudoers.d/$user"
    mkdir "$root$tree"
    git -C "$tambrisk_root" archive HEAD | tar -x -C "$root$tree"
    chroot "$root" chown -R "$user:$user" "$tree"
}

step "Debian 13 root" tambrisk_make_root "$root" trixie "$cache" git sudo ca-certificates
tambrisk_mount_root "$root" "$cache"
step "user and tree" add_user_and_tree
step "./test.sh as $user" as_user ./test.sh
# The package is built, checked by lintian, installed and removed again.
step "package test as root" as_root "CI=true ctest --test-dir build --verbose -L package"
step "Wayland desktops" as_root "tests/system/tst_desktops.sh build/tambrisk ${DESKTOP_PRESSES:-6} $wayland_rows"
echo "Debian 13: all steps passed in $((SECONDS - started)) s"
