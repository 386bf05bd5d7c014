#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window as users meet it under the window managers of the common
# desktops (openbox, Xfce's xfwm4, GNOME's mutter, KDE's KWin), each on a
# virtual X screen of 1280 x 1024: full screen and back with F4 and the
# display area's place after it, a held F4 and quick presses, full screen
# entered and left by the window manager, the caption's maximise, a resize
# from outside, and the boxes' owner. Then a countdown, F4, the about and
# input boxes and maximise under a headless GNOME Shell on Wayland, at
# scale 1, 2 and 1.25 ("gnome-wayland", "gnome-wayland-scale2",
# "gnome-wayland-scale1.25"; GNOME 43 offers no fractional scale, and that
# row is left out of the default list), and through the plug-in named
# "wayland-egl" ("gnome-wayland-egl"); and all but maximise under KWin on
# Wayland ("kwin-wayland"). The number is held against the build's
# tests/number_rendering. Under sway on its headless backend ("sway"), the
# boxes over the bordered and the full-screen window by keys alone.
# Usage: tst_desktops.sh PROGRAM [PRESSES [WINDOW-MANAGER...]]
set -uo pipefail
program=$(realpath "$1")
number_rendering=$(dirname "$program")/tests/number_rendering
presses=${2:-6}
window_managers=${*:3}
window_managers=${window_managers:-openbox xfwm4 mutter kwin gnome-wayland gnome-wayland-scale2 gnome-wayland-egl kwin-wayland sway}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib.sh"
source "$here/x11_windows.sh"
source "$here/rows.sh"
source "$here/sway_desktop.sh"
"$here/../../scripts/install-deps.sh" desktops
tambrisk_start_virtual_screen 1280x1024

# The logs of the window managers and of the program.
work=$(mktemp -d)
tambrisk_on_exit "rm -rf '$work'"

is_full_screen() {
    [[ $(net_state "$1") == *_NET_WM_STATE_FULLSCREEN* && $(client_geometry "$1") == "0 0 1280 1024" ]]
}
is_maximised() {
    local state width height
    state=$(net_state "$1")
    read -r _ _ width height < <(client_geometry "$1")
    [[ $state == *MAXIMIZED_VERT* && $state == *MAXIMIZED_HORZ* && $width -gt 984 && $height -gt 690 && $(frame_top "$1") -gt 0 ]]
}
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
    check_display_top "$window" "$2" "F4, F4"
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
    check_resize_from_outside "$window"
}

# As a drag on the border would: the window takes the new size, then goes
# back to its own. xdotool watches for the new size, which lasts only a
# moment; a spy of the window's events (xev) missed events on a busy
# machine.
check_resize_from_outside() {
    local window=$1
    if ! timeout 10 xdotool windowsize --sync "$window" 1100 800; then
        fail "a resize from outside never reached the window"
    elif settles 5 has_size "$window" "984 690"; then
        echo "  a resize from outside to 1100 x 800 is undone"
    else
        fail "a resize from outside kept $(client_geometry "$window")"
    fi
}

# Presses: one held F4, whose repeats the X server sends, and three F4
# 10 ms apart, each ending in full screen; then one F4 still reaches the
# window and brings it back bordered. A release and the next press in the
# same millisecond would be a repeat to any X client.
check_key_bursts() {
    local window=$1 bordered
    bordered=$(client_geometry "$window")
    xdotool keydown F4
    sleep 1.3
    xdotool keyup F4
    expect_full_screen "$window" "a held F4"
    xdotool key F4
    expect_bordered "$window" "$bordered" "F4 after a held F4"
    xdotool key --delay 10 F4 F4 F4
    expect_full_screen "$window" "three F4 10 ms apart"
    xdotool key F4
    expect_bordered "$window" "$bordered" "F4 after three quick presses"
}

# Full screen entered and left by the window manager, not by F4: F4 then
# goes the other way, and leaving gives back the border, the minimum size,
# the place and the display area's place; a maximised window comes back
# from full screen to its normal place.
check_window_manager_full_screen() {
    local window=$1 design_top=$2 bordered
    bordered=$(client_geometry "$window")
    wmctrl -i -r "$window" -b add,fullscreen
    expect_full_screen "$window" "the window manager's full screen"
    xdotool key F4
    expect_bordered "$window" "$bordered" "F4 after the window manager's full screen"
    xdotool key F4
    expect_full_screen "$window" "F4"
    wmctrl -i -r "$window" -b remove,fullscreen
    expect_bordered "$window" "$bordered" "the window manager leaving full screen"
    [[ $(xprop -id "$window" WM_NORMAL_HINTS) == *"minimum size: 984 by 690"* ]] ||
        fail "no minimum size after the window manager left full screen"
    check_display_top "$window" "$design_top" "the window manager leaving full screen"
    xdotool key F4
    expect_full_screen "$window" "F4 after the window manager left full screen"
    xdotool key F4
    expect_bordered "$window" "$bordered" "F4 again"
    wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    settles 5 is_maximised "$window" || fail "maximise gave $(net_state "$window") at $(client_geometry "$window")"
    xdotool key F4
    expect_full_screen "$window" "F4 on the maximised window"
    xdotool key F4
    expect_bordered "$window" "$bordered" "F4 after maximise and F4"
}

expect_full_screen() {
    settles 5 is_full_screen "$1" || fail "$2 gave $(net_state "$1") at $(client_geometry "$1")"
}

expect_bordered() {
    local window=$1 bordered=$2 what=$3
    if settles 5 is_bordered_at "$window" "$bordered"; then
        echo "  $what: bordered at $bordered"
    else
        fail "$what gave $(net_state "$window") at $(client_geometry "$window"), not $bordered"
    fi
}

# F4, the window manager ends, F4, and it starts again: the window is
# bordered as the new one frames it, with nothing of the full screen left
# on the screen, and F4 goes in and out from there.
check_window_manager_replaced() {
    local window=$1 design_top=$2 bordered
    xdotool key F4
    expect_full_screen "$window" "F4 before the window manager ends"
    without_window_manager press_f4_unmanaged "$window"
    if ! settles 10 is_bordered_with_size "$window"; then
        fail "the window manager started again gave $(net_state "$window") at $(client_geometry "$window")"
        return
    fi
    bordered=$(client_geometry "$window")
    expect_only_live_ink "$window" "the window manager started again"
    check_display_top "$window" "$design_top" "the window manager started again"
    timeout 5 xdotool windowactivate --sync "$window"
    xdotool key F4
    expect_full_screen "$window" "F4 under the new window manager"
    expect_only_live_ink "$window" "F4 under the new window manager"
    xdotool key F4
    expect_bordered "$window" "$bordered" "F4 again under the new window manager"
}

# With no window manager nobody hands the keyboard over.
press_f4_unmanaged() {
    xdotool windowfocus --sync "$1"
    xdotool key F4
    wait_until 5 has_size "$1" "984 690" || fail "F4 with no window manager gave $(client_geometry "$1")"
}

is_bordered_with_size() {
    [[ $(net_state "$1") != *_NET_WM_STATE_FULLSCREEN* && $(frame_top "$1") -gt 0 ]] && has_size "$1" "984 690"
}

expect_only_live_ink() {
    local window=$1 what=$2 ink
    if wait_until 3 test "$(timer_ink "$window")" = "0 2"; then
        echo "  $what: nothing left over on the screen"
    else
        ink=$(timer_ink "$window")
        fail "$what: ${ink% *} pixels of the timer's colours outside the window at $(outer_geometry "$window"), ${ink#* } bands of yellow in it"
    fi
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

check_window() {
    check_full_screen "$1" "$2"
    check_key_bursts "$1"
    check_window_manager_full_screen "$1" "$2"
    check_maximise "$1"
    check_window_manager_replaced "$1" "$2"
    check_boxes "$1"
}

run_under() {
    echo "== $1"
    run_timer_under check_window "$@"
}

# GNOME Shell as on a Wayland session, with buses of its own, its one
# monitor at SCALE times 1280 x 1024 device pixels; Qt picks Wayland by
# itself there. The screenshots of a failed run are kept.
run_under_gnome_wayland() {
    local scale=$1 plugin=${2:-} dir=$work/gnome-$1${2:+-$2} monitor
    monitor=$(awk -v scale="$scale" 'BEGIN { printf "%dx%d", 1280 * scale, 1024 * scale }')
    echo "== GNOME Shell on Wayland at scale $scale${plugin:+ through $plugin}"
    mkdir -p "$dir/shots"
    (
        local status=1
        if ! tambrisk_start_gnome_shell "$dir" tambrisk-wayland "$monitor"; then
            status=1
        elif [[ $scale != 1 ]] && ! timeout 60 /usr/bin/python3 "$here/gnome_wayland_client.py" --scale "$scale"; then
            echo "  FAIL: GNOME Shell took no scale $scale"
        else
            # The plug-in named outright, as some users and setups do.
            [[ -n $plugin ]] && export QT_QPA_PLATFORM=$plugin
            WAYLAND_DISPLAY=tambrisk-wayland SDL_AUDIODRIVER=dummy "$program" >"$dir/app.log" 2>&1 &
            local app_pid=$!
            timeout 300 /usr/bin/python3 "$here/gnome_wayland_client.py" "$presses" "$dir/shots" "$number_rendering"
            status=$?
            stop_process "$app_pid"
        fi
        tambrisk_stop_gnome_shell "$dir"
        exit "$status"
    ) && return
    failures=$((failures + 1))
    local kept
    kept=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-gnome-shots.XXXXXX")
    cp -r "$dir/shots/." "$dir/shell.log" "$kept/" && echo "  screenshots kept in $kept"
}

# KWin on Wayland, its output a window of 1280 x 1024 on the virtual X
# screen, which is shot from there (its virtual output offers no
# screenshots without a GPU); its scripting tells the windows' sizes and
# its fake keyboard types. The screenshots of a failed run are kept.
run_under_kwin_wayland() {
    local dir=$work/kwin-wayland protocol=/usr/share/plasma-wayland-protocols/fake-input.xml
    echo "== KWin on Wayland"
    mkdir -p "$dir/runtime" "$dir/shots"
    chmod 700 "$dir/runtime"
    if ! wayland-scanner client-header "$protocol" "$dir/fake-input-client-protocol.h" ||
        ! wayland-scanner private-code "$protocol" "$dir/fake-input-protocol.c" ||
        ! cc -O2 -I"$dir" -o "$dir/kwin_keys" "$here/kwin_keys.c" "$dir/fake-input-protocol.c" -lwayland-client; then
        fail "the fake keyboard's client did not build"
        return
    fi
    # The installed KWin has a file capability that cannot be raised in a
    # container; a plain copy runs.
    cp "$(command -v kwin_wayland)" "$dir/kwin_wayland"
    (
        local status=1 buses
        unset QT_QPA_PLATFORM
        export XDG_RUNTIME_DIR=$dir/runtime XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE WAYLAND_DISPLAY=tambrisk-kwin
        export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/session
        buses=$(dbus-daemon --session --fork --address="$DBUS_SESSION_BUS_ADDRESS" --print-pid=1)
        KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES=kwin_scripting.debug=true \
            "$dir/kwin_wayland" --x11-display "$DISPLAY" --width 1280 --height 1024 \
            --socket tambrisk-kwin --no-lockscreen >"$dir/kwin.log" 2>&1 &
        local kwin_pid=$!
        if wait_until 60 test -S "$dir/runtime/tambrisk-kwin"; then
            SDL_AUDIODRIVER=dummy env -u DISPLAY "$program" >"$dir/app.log" 2>&1 &
            local app_pid=$!
            timeout 300 /usr/bin/python3 "$here/kwin_wayland_client.py" "$presses" "$dir/shots" \
                "$number_rendering" "$dir/kwin_keys" "$dir/kwin.log" 1280x1024
            status=$?
            stop_process "$app_pid"
        else
            echo "  FAIL: KWin made no Wayland display"
            cat "$dir/kwin.log"
        fi
        stop_process "$kwin_pid"
        kill "$buses" 2>/dev/null
        exit "$status"
    ) && return
    failures=$((failures + 1))
    local kept
    kept=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-kwin-shots.XXXXXX")
    cp -r "$dir/shots/." "$dir/kwin.log" "$kept/" && echo "  screenshots kept in $kept"
}

rows=(
    [openbox]="run_under openbox openbox"
    [xfwm4]="run_under xfwm4 xfwm4 --replace"
    [mutter]="run_under mutter mutter --x11 --replace"
    [kwin]="run_under kwin kwin_x11 --replace"
    [gnome-wayland]="run_under_gnome_wayland 1"
    [gnome-wayland-scale2]="run_under_gnome_wayland 2"
    [gnome-wayland-scale1.25]="run_under_gnome_wayland 1.25"
    [gnome-wayland-egl]="run_under_gnome_wayland 1 wayland-egl"
    [kwin-wayland]="run_under_kwin_wayland"
    [sway]="run_under_sway"
)
# shellcheck disable=SC2086 # one row a word
run_rows $window_managers
