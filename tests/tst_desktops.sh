#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window as users meet it under the window managers of the common
# desktops (openbox, Xfce's xfwm4, GNOME's mutter, KDE's KWin), each on a
# virtual X screen of 1280 x 1024: full screen and back with F4, the
# caption's maximise, a resize from outside, and the boxes' owner. Then
# a countdown, F4 and maximise under a headless GNOME Shell on Wayland, at
# scale 1 and 2 ("gnome-wayland", "gnome-wayland-scale2"), its number held
# against the build's tests/number_rendering.
# Usage: tst_desktops.sh PROGRAM [PRESSES [WINDOW-MANAGER...]]
set -uo pipefail
program=$(realpath "$1")
number_rendering=$(dirname "$program")/tests/number_rendering
presses=${2:-6}
window_managers=${*:3}
window_managers=${window_managers:-openbox xfwm4 mutter kwin gnome-wayland gnome-wayland-scale2}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
# KWin draws no border without its style.
tambrisk_install_packages xvfb xauth openbox xfwm4 mutter kwin-x11 kwin-style-breeze wmctrl dbus-x11 xdotool x11-utils \
    gnome-shell xwayland python3-gi gir1.2-glib-2.0 qt6-wayland
tambrisk_start_virtual_screen 1280x1024

# The logs of the window managers and of the program.
work=$(mktemp -d)
tambrisk_on_exit "rm -rf '$work'"

failures=0
fail() {
    echo "  FAIL: $*"
    failures=$((failures + 1))
}

# Runs the test given as arguments every tenth of a second until it holds,
# for at most SECONDS.
wait_until() {
    local seconds=$1 _
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
# "X Y WIDTH HEIGHT" of the client area, on the root window.
client_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
# The border's LEFT, RIGHT, TOP or BOTTOM width.
frame_extent() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
        awk -F'[=,]' -v side="$2" 'NF == 5 {found = $(side + 1) + 0} END {print found + 0}'
}
frame_top() { frame_extent "$1" 3; }

is_full_screen() {
    [[ $(net_state "$1") == *_NET_WM_STATE_FULLSCREEN* && $(client_geometry "$1") == "0 0 1280 1024" ]]
}
# Bordered at the place and size it had before full screen.
is_bordered_at() {
    [[ $(net_state "$1") != *_NET_WM_STATE_FULLSCREEN* && $(client_geometry "$1") == "$2" && $(frame_top "$1") -gt 0 ]]
}
is_maximised() {
    local state width height
    state=$(net_state "$1")
    read -r _ _ width height < <(client_geometry "$1")
    [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* && $width -gt 984 && $height -gt 690 && $(frame_top "$1") -gt 0 ]]
}
has_size() { [[ $(client_geometry "$1") == *" $2" ]]; }
# A condition that holds, and still holds a moment later: window managers
# that drop a request do so within that time.
settles() {
    local seconds=$1
    shift
    wait_until "$seconds" "$@" && sleep 0.5 && "$@"
}

box_named() { timeout 5 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | awk '{print $NF}'; }
check_owner() {
    local what=$1 box=$2 window=$3
    if [[ -z $box ]]; then
        fail "no $what appeared"
    elif (($(transient_for "$box") != window)); then
        fail "the $what belongs to $(transient_for "$box"), not to the main window $(printf '0x%x' "$window")"
    else
        echo "  the $what is the main window's"
    fi
}

# F4 PRESSES times in and out, with the keyboard handed over only once.
check_full_screen() {
    local window=$1 bordered entered=0 left=0 _
    bordered=$(client_geometry "$window")
    for _ in $(seq "$presses"); do
        xdotool key F4
        settles 5 is_full_screen "$window" && entered=$((entered + 1))
        xdotool key F4
        settles 5 is_bordered_at "$window" "$bordered" && left=$((left + 1))
    done
    echo "  full screen: $entered of $presses presses; bordered again: $left of $presses"
    ((entered == presses)) || fail "F4 gave full screen $entered of $presses times"
    ((left == presses)) || fail "F4 again gave the bordered window at $bordered $left of $presses times"
}

check_maximise() {
    local window=$1
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    if settles 5 is_maximised "$window"; then
        echo "  maximise: $(client_geometry "$window") with the border"
    else
        fail "maximise gave $(net_state "$window") at $(client_geometry "$window")"
    fi
    wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
    settles 5 has_size "$window" "984 690" || fail "restore gave $(client_geometry "$window")"
    # As a drag on the border would: the window goes back to its size.
    xdotool windowsize "$window" 1100 800
    sleep 1
    settles 5 has_size "$window" "984 690" || fail "a resize from outside kept $(client_geometry "$window")"
}

# The about box; the input box from the options, and the error box for
# its text that is no number.
check_boxes() {
    local window=$1 box panel_x
    xdotool key F5
    box=$(box_named '关于本程序')
    check_owner "about box" "$box" "$window"
    xdotool key Return
    sleep 0.5
    timeout 5 xdotool windowactivate --sync "$window"
    xdotool key F3
    sleep 0.5
    # The panel is centred on the outer width, 177 down; the list and OK
    # sit at their designed places in it.
    panel_x=$(((984 + $(frame_extent "$window" 1) + $(frame_extent "$window" 2)) / 2 - 329 / 2))
    xdotool mousemove --window "$window" $((panel_x + 200)) $((177 + 62)) click 1
    sleep 0.5
    xdotool key End Return
    sleep 0.3
    xdotool mousemove --window "$window" $((panel_x + 169)) $((177 + 140)) click 1
    box=$(box_named '自定义时间')
    check_owner "input box" "$box" "$window"
    [[ -n $box ]] || return
    xdotool type abc
    xdotool key Return
    box=$(box_named 'Tambrisk软件 绿色免费版1.0.11.04$')
    check_owner "error box" "$box" "$window"
}

# The root window names a window manager's own window, which still exists.
window_manager_runs() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
    [[ -n $check ]] && xwininfo -id "$check" >/dev/null 2>&1
}

# Sets wm_pid.
start_window_manager() {
    local name=$1
    shift
    "$@" >>"$work/$name.log" 2>&1 &
    wm_pid=$!
    wait_until 30 window_manager_runs && return 0
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    return 1
}

run_under() {
    local name=$1 wm_pid app_pid window
    shift
    echo "== $name"
    eval "$(dbus-launch --sh-syntax)"
    # On a busy machine a window manager now and then fails to reach the
    # screen: it gets a second go.
    if ! start_window_manager "$name" "$@" && ! start_window_manager "$name" "$@"; then
        fail "$name did not start"
        cat "$work/$name.log"
        kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
        return
    fi
    sleep 1
    QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$program" >"$work/$name-app.log" 2>&1 &
    app_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" --name Harlune | head -n 1)
    if [[ -z $window ]]; then
        fail "no window under $name"
    else
        timeout 5 xdotool windowactivate --sync "$window"
        sleep 0.5
        check_full_screen "$window"
        check_maximise "$window"
        check_boxes "$window"
    fi
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    # The next window manager finds the root window free.
    wait_until 10 eval '! window_manager_runs'
}

# GNOME Shell as on a Wayland session, with buses of its own, its one
# monitor at SCALE times 1280 x 1024 device pixels; Qt picks Wayland by
# itself there. The screenshots of a failed run are kept.
run_under_gnome_wayland() {
    local scale=$1 dir=$work/gnome-$1
    echo "== GNOME Shell on Wayland at scale $scale"
    mkdir -p "$dir/runtime" "$dir/shots"
    chmod 700 "$dir/runtime"
    (
        unset DISPLAY QT_QPA_PLATFORM
        export XDG_RUNTIME_DIR=$dir/runtime XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
        export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/session DBUS_SYSTEM_BUS_ADDRESS=unix:path=$dir/system
        dbus-daemon --session --fork --address="$DBUS_SESSION_BUS_ADDRESS" --print-pid=1 >"$dir/session.pid"
        # The shell ends at once without a system bus.
        dbus-daemon --session --fork --address="$DBUS_SYSTEM_BUS_ADDRESS" --print-pid=1 >"$dir/system.pid"
        gnome-shell --headless --wayland --wayland-display tambrisk-wayland \
            --virtual-monitor "$((1280 * scale))x$((1024 * scale))" >"$dir/shell.log" 2>&1 &
        local shell_pid=$! status=1
        if ! wait_until 60 test -S "$dir/runtime/tambrisk-wayland"; then
            echo "  FAIL: GNOME Shell made no Wayland display"
            cat "$dir/shell.log"
        elif ((scale != 1)) && ! timeout 60 /usr/bin/python3 "$here/gnome_wayland_client.py" --scale "$scale"; then
            echo "  FAIL: GNOME Shell took no scale $scale"
        else
            WAYLAND_DISPLAY=tambrisk-wayland SDL_AUDIODRIVER=dummy "$program" >"$dir/app.log" 2>&1 &
            local app_pid=$!
            timeout 300 /usr/bin/python3 "$here/gnome_wayland_client.py" "$presses" "$dir/shots" "$number_rendering"
            status=$?
            kill "$app_pid" 2>/dev/null
            wait "$app_pid" 2>/dev/null
        fi
        kill "$shell_pid" 2>/dev/null
        wait "$shell_pid" 2>/dev/null
        kill "$(cat "$dir/session.pid")" "$(cat "$dir/system.pid")" 2>/dev/null
        exit "$status"
    ) && return
    failures=$((failures + 1))
    local kept
    kept=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-gnome-shots.XXXXXX")
    cp -r "$dir/shots/." "$kept/" && echo "  screenshots kept in $kept"
}

for name in $window_managers; do
    case $name in
    openbox) run_under openbox openbox ;;
    xfwm4) run_under xfwm4 xfwm4 --replace ;;
    mutter) run_under mutter mutter --x11 --replace ;;
    kwin) run_under kwin kwin_x11 --replace ;;
    gnome-wayland) run_under_gnome_wayland 1 ;;
    gnome-wayland-scale2) run_under_gnome_wayland 2 ;;
    *) fail "no such window manager: $name" ;;
    esac
done

if ((failures)); then
    echo "$failures failures"
    exit 1
fi
echo "All passed"
