# SPDX-License-Identifier: MIT
# What the scripts and shell tests share: installing packages, the number
# of build jobs, a virtual X screen, the session and accessibility buses,
# a headless GNOME Shell, the Wine environment and clean-up on exit.
# Source it; it sets no shell options of its own.

# The checkout this library belongs to.
tambrisk_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Commands run on exit, last registered first. A script that sources this
# library leaves its own EXIT trap to it.
tambrisk_exit_actions=()
tambrisk_on_exit() {
    tambrisk_exit_actions=("$*" "${tambrisk_exit_actions[@]}")
}
tambrisk_run_exit_actions() {
    local action
    for action in "${tambrisk_exit_actions[@]}"; do
        eval "$action" || true
    done
}
trap tambrisk_run_exit_actions EXIT

# One number of jobs for every build: JOBS when set, else every core.
tambrisk_jobs() {
    echo "${JOBS:-$(nproc)}"
}

# Installs those of the named Debian packages that are missing, through
# sudo when not root; touches apt only when something is missing.
tambrisk_install_packages() {
    local package status missing=()
    for package in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [[ $status == "install ok installed" ]] || missing+=("$package")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing: ${missing[*]}"
    local as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
}

# Starts Xvfb on a display it picks itself, waits until it takes clients,
# exports DISPLAY and stops the server on exit. The screen size is
# WIDTHxHEIGHT, 1280x1024 unless given. On a machine busy with the rest of
# a test suite the server can take seconds to come up.
tambrisk_start_virtual_screen() {
    local size=${1:-1280x1024} dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-xvfb.XXXXXX")
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
    local pid=$!
    tambrisk_on_exit "kill $pid 2>/dev/null; rm -rf '$dir'"
    local _
    for _ in $(seq 600); do
        [[ -s $dir/display ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ ! -s $dir/display ]]; then
        echo "Xvfb named no display:" >&2
        cat "$dir/log" >&2
        return 1
    fi
    DISPLAY=:$(head -n 1 "$dir/display")
    export DISPLAY
}

# A headless weston of its own, stopped on exit. Its runtime folder and
# display name are left in tambrisk_weston_runtime and tambrisk_weston_display,
# so the session's own XDG_RUNTIME_DIR and WAYLAND_DISPLAY stay as they are.
tambrisk_start_headless_weston() {
    local size=${1:-1920x1080} dir _
    dir=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-weston.XXXXXX")
    chmod 700 "$dir"
    XDG_RUNTIME_DIR=$dir weston --backend=headless-backend.so --socket=wayland-bench \
        --width="${size%x*}" --height="${size#*x}" --idle-time=0 >"$dir/log" 2>&1 &
    local pid=$!
    tambrisk_on_exit "kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf '$dir'"
    for _ in $(seq 600); do
        [[ -S $dir/wayland-bench ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ ! -S $dir/wayland-bench ]]; then
        echo "weston made no Wayland display:" >&2
        cat "$dir/log" >&2
        return 1
    fi
    tambrisk_weston_runtime=$dir
    tambrisk_weston_display=wayland-bench
}

# Ends a message bus that was started with --fork, and with it the services
# it started: they leave it as their parent at once, and would outlive it,
# but stay in the process group it leads.
tambrisk_stop_bus() {
    [[ $1 -gt 1 && $1 != "$(ps -o pgid= -p $$ | tr -d ' ')" ]] || return 0
    kill -- "-$1" 2>/dev/null
}

# A session bus of its own, exported in DBUS_SESSION_BUS_ADDRESS and
# stopped on exit. It starts no services: what the tests need they start
# themselves, and nothing else comes up because a program asked for it.
tambrisk_start_session_bus() {
    local dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-dbus.XXXXXX")
    cat >"$dir/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --config-file="$dir/bus.conf" --fork --print-address=1 --print-pid=3 \
        3>"$dir/pid")
    export DBUS_SESSION_BUS_ADDRESS
    tambrisk_on_exit "tambrisk_stop_bus $(cat "$dir/pid"); rm -rf '$dir'"
}

# The AT-SPI accessibility bus on the session bus, its output into the file
# given (none unless given). The launcher keeps whether accessibility is
# wanted in GSettings; a memory backend starts it off, whatever this user's
# own settings say.
tambrisk_start_accessibility_bus() {
    GSETTINGS_BACKEND=memory /usr/libexec/at-spi-bus-launcher --launch-immediately >"${1:-/dev/null}" 2>&1 &
    tambrisk_on_exit "kill $! 2>/dev/null"
}

# Wine in the given prefix, quiet, without the .NET and HTML engines that
# nothing here needs and that Wine would offer to download. The prefix's
# own server is stopped on exit.
tambrisk_wine_env() {
    export WINEPREFIX=$1
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
    tambrisk_on_exit "WINEPREFIX='$1' wineserver -k 2>/dev/null"
}

# A headless GNOME Shell as on a Wayland session, in the folder DIR, on
# buses of its own (it ends at once without a system bus), serving the
# Wayland display NAME with one virtual monitor per further argument
# (WIDTHxHEIGHT), once it has ended its start. Exports the session's
# variables, so call it in a subshell; tambrisk_stop_gnome_shell DIR ends
# what it started.
tambrisk_start_gnome_shell() {
    local dir=$1 name=$2 monitor monitors=() _
    shift 2
    for monitor in "$@"; do
        monitors+=(--virtual-monitor "$monitor")
    done
    mkdir -p "$dir/runtime"
    chmod 700 "$dir/runtime"
    unset DISPLAY QT_QPA_PLATFORM
    export XDG_RUNTIME_DIR=$dir/runtime XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/session DBUS_SYSTEM_BUS_ADDRESS=unix:path=$dir/system
    dbus-daemon --session --fork --address="$DBUS_SESSION_BUS_ADDRESS" --print-pid=1 >"$dir/buses.pid"
    dbus-daemon --session --fork --address="$DBUS_SYSTEM_BUS_ADDRESS" --print-pid=1 >>"$dir/buses.pid"
    for _ in 1 2 3; do
        gnome-shell --headless --wayland --wayland-display "$name" "${monitors[@]}" $(tambrisk_gnome_shell_x11) \
            >"$dir/shell.log" 2>&1 &
        echo $! >"$dir/shell.pid"
        tambrisk_gnome_shell_started "$dir" "$name" && return 0
        if ! [[ -S $dir/runtime/$name ]]; then
            echo "  FAIL: GNOME Shell made no Wayland display"
            cat "$dir/shell.log"
            return 1
        fi
        echo "  GNOME Shell did not end its start; started again"
        tambrisk_end_gnome_shell "$(cat "$dir/shell.pid")"
    done
    echo "  FAIL: GNOME Shell did not end its start"
    return 1
}
# Whether the shell in DIR has its display NAME and has ended its start,
# as its log says, within a minute. Until it ends its start it takes none
# of mutter's key bindings: a shell that never ended it (seen on a busy
# machine when the tests changed its monitor's scale and typed Escape
# while it started) handed Super+Up to the window as plain keys for the
# rest of its run. GNOME Shell 43 launches ibus-daemon as it starts with
# a child setup in JavaScript, which in the forked child at times waits
# forever for a lock that another thread held at the fork; the shell then
# waits for that child and answers nothing again.
tambrisk_gnome_shell_started() {
    local dir=$1 name=$2 _
    for _ in $(seq 600); do
        [[ -S $dir/runtime/$name ]] && grep -q "GNOME Shell started at " "$dir/shell.log" && return 0
        tambrisk_is_running "$(cat "$dir/shell.pid")" || return 1
        sleep 0.1
    done
    return 1
}
tambrisk_is_running() {
    local state
    state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}
# Ends the shell of that process ID; a shell that hangs, with the children
# it would have ended (its Xwayland, a forked child that never ran its
# program), is killed.
tambrisk_end_gnome_shell() {
    local shell_pid=$1 _
    kill "$shell_pid" 2>/dev/null
    for _ in $(seq 100); do
        tambrisk_is_running "$shell_pid" || break
        sleep 0.1
    done
    if tambrisk_is_running "$shell_pid"; then
        # shellcheck disable=SC2046 # one process ID a word
        kill -KILL $(ps -o pid= --ppid "$shell_pid") "$shell_pid" 2>/dev/null
    fi
    wait "$shell_pid" 2>/dev/null
}
# GNOME Shell 48 ends at start when it may not make its Xwayland's socket
# in X11's socket folder, which a bare root lacks: the folder is made, as
# X servers want it, where it can be; else the shell goes without X11.
tambrisk_gnome_shell_x11() {
    local sockets=/tmp/.X11-unix
    [[ -d $sockets ]] || mkdir -m 1777 "$sockets" 2>/dev/null
    [[ -w $sockets ]] || echo --no-x11
}
tambrisk_stop_gnome_shell() {
    tambrisk_end_gnome_shell "$(cat "$1/shell.pid")"
    local bus
    for bus in $(cat "$1/buses.pid"); do
        tambrisk_stop_bus "$bus"
    done
}

# The URI of Debian's own archive in this machine's apt sources.
tambrisk_debian_mirror() {
    apt-get indextargets --format '$(BASE_URI) $(CODENAME)' \
        'Label: Debian' 'Component: main' 'Created-By: Packages' |
        awk '{ sub("dists/" $2 "/$", "", $1); print $1; exit }'
}

# The mount points at or below the folder given, deepest first.
tambrisk_mounts_under() {
    local root
    root=$(realpath -m "$1")
    awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# Removes a root folder, and refuses while anything is mounted in it: a
# removal through a bind mount would reach the host's own /dev.
tambrisk_remove_root() {
    local mounts
    mounts=$(tambrisk_mounts_under "$1")
    if [[ -n $mounts ]]; then
        echo "Refusing to remove $1: mounted in it: $mounts" >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}

# A fresh Debian root of the suite given in ROOT (minbase, with the packages
# named), its .debs kept in CACHE for the next one. Its apt takes Debian's
# archive and the host's own settings that no host package owns (a package's
# conffile would stop the root's own install of it at a prompt).
# Usage: tambrisk_make_root ROOT SUITE CACHE [PACKAGE...]
tambrisk_make_root() {
    local root=$1 suite=$2 cache=$3 mirror file
    shift 3
    mirror=$(tambrisk_debian_mirror)
    [[ -n $mirror ]] || { echo "No Debian archive in this machine's apt sources" >&2; return 1; }
    tambrisk_remove_root "$root" || return 1
    mkdir -p "$root" "$cache"
    local include=ca-certificates
    (($# > 0)) && include=$(IFS=,; echo "$*")
    debootstrap --variant=minbase --include="$include" --cache-dir="$(realpath "$cache")" \
        "$suite" "$root" "$mirror" || return 1
    rm -f "$root/etc/apt/sources.list"
    cat >"$root/etc/apt/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    for file in /etc/apt/apt.conf.d/*; do
        dpkg -S "$file" >/dev/null 2>&1 || cp "$file" "$root/etc/apt/apt.conf.d/"
    done
    cp /etc/resolv.conf "$root/etc/"
    # No service starts inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    # X servers and Xwayland put their sockets here.
    mkdir -p "$root/tmp/.X11-unix"
    chmod 1777 "$root/tmp/.X11-unix"
}

# Mounts the kernel's file systems into ROOT, and apt's package cache
# CACHE as its /var/cache/apt/archives, all unmounted again on exit, after
# whatever still runs inside has been stopped.
# Usage: tambrisk_mount_root ROOT CACHE
tambrisk_mount_root() {
    local root=$1 cache=$2
    tambrisk_on_exit "tambrisk_unmount_root '$root'"
    mount --bind /dev "$root/dev" &&
        mount -t devpts -o gid=5,mode=620 devpts "$root/dev/pts" &&
        mount -t proc proc "$root/proc" &&
        mount -t sysfs sysfs "$root/sys" &&
        mount -t tmpfs tmpfs "$root/dev/shm" &&
        mkdir -p "$root/var/cache/apt/archives" &&
        mount --bind "$cache" "$root/var/cache/apt/archives"
}
tambrisk_unmount_root() {
    local root pid mount _
    root=$(realpath -m "$1")
    for _ in $(seq 50); do
        local inside=()
        for pid in /proc/[0-9]*; do
            [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]] && inside+=("${pid#/proc/}")
        done
        ((${#inside[@]} == 0)) && break
        kill "${inside[@]}" 2>/dev/null
        sleep 0.1
    done
    while read -r mount; do
        umount "$mount" || umount --lazy "$mount"
    done < <(tambrisk_mounts_under "$root")
}
