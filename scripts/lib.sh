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

# A session bus of its own, exported in DBUS_SESSION_BUS_ADDRESS and
# stopped on exit.
tambrisk_start_session_bus() {
    local pid_file
    pid_file=$(mktemp "${TMPDIR:-/tmp}/tambrisk-dbus.XXXXXX")
    DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$pid_file")
    export DBUS_SESSION_BUS_ADDRESS
    tambrisk_on_exit "kill $(cat "$pid_file") 2>/dev/null; rm -f '$pid_file'"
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
# (WIDTHxHEIGHT). Exports the session's variables, so call it in a
# subshell; tambrisk_stop_gnome_shell DIR ends what it started.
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
    gnome-shell --headless --wayland --wayland-display "$name" "${monitors[@]}" >"$dir/shell.log" 2>&1 &
    echo $! >"$dir/shell.pid"
    for _ in $(seq 600); do
        [[ -S $dir/runtime/$name ]] && return 0
        sleep 0.1
    done
    echo "  FAIL: GNOME Shell made no Wayland display"
    cat "$dir/shell.log"
    return 1
}
tambrisk_stop_gnome_shell() {
    local shell_pid
    shell_pid=$(cat "$1/shell.pid")
    kill "$shell_pid" 2>/dev/null
    wait "$shell_pid" 2>/dev/null
    kill $(cat "$1/buses.pid") 2>/dev/null
}
