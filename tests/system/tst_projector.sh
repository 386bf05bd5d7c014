#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A laptop's screen (1920 x 1080, primary) with a projector (1024 x 768) to
# its right, as two outputs of Xorg's dummy driver, under xfwm4, openbox
# and KWin: the window moved to the projector, F4 covers exactly the
# projector and F4 again brings it back bordered there, with the display
# area placed for the frame; the about box opens on the projector; and
# with the projector unplugged in full screen, or while the window is
# bordered on it, the window ends wholly on the laptop's screen. Then the
# same on two virtual monitors of a headless GNOME Shell on Wayland
# ("gnome-wayland"), the projector switched off through the shell's
# display configuration.
# PROGRAM may be the Windows build's tambrisk.exe, which runs under Wine.
# Usage: tst_projector.sh PROGRAM [WINDOW-MANAGER...]
set -uo pipefail
program=$(realpath "$1")
window_managers=${*:2}
window_managers=${window_managers:-xfwm4 openbox kwin gnome-wayland}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib.sh"
source "$here/x11_windows.sh"
source "$here/rows.sh"
"$here/../../scripts/install-deps.sh" projector

work=$(mktemp -d)
tambrisk_on_exit "rm -rf '$work'"

laptop="0 0 1920 1080"
projector="1920 0 1024 768"

# Xorg's dummy driver, whose outputs every window manager takes for
# monitors: both modes, on a screen wide enough for both side by side.
start_two_screens() {
    cat >"$work/xorg.conf" <<'CONF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitors"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
    Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitors"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 2944 1080
        Modes "1920x1080"
    EndSubSection
EndSection
CONF
    Xorg -displayfd 3 -noreset -nolisten tcp -config "$work/xorg.conf" -logfile "$work/xorg.log" -sharevts vt1 \
        3>"$work/display" >"$work/xorg.out" 2>&1 &
    tambrisk_on_exit "kill $! 2>/dev/null"
    if ! wait_until 60 test -s "$work/display"; then
        echo "Xorg named no display:"
        cat "$work/xorg.out"
        return 1
    fi
    export DISPLAY=:$(head -n 1 "$work/display")
    xrandr --addmode DUMMY1 1024x768
    xrandr --output DUMMY0 --mode 1920x1080 --primary
    plug_in_projector
}

# The driver reports the second output connected only after one probe.
plug_in_projector() {
    xrandr --output DUMMY1 --mode 1024x768 --right-of DUMMY0
    xrandr >/dev/null
    wait_until 5 eval '[[ $(xrandr --listmonitors) == *DUMMY1* ]]'
}

unplug_projector() {
    xrandr --output DUMMY1 --off
    wait_until 5 eval '[[ $(xrandr --listmonitors) != *DUMMY1* ]]'
}

# Whether the window, with its border, lies wholly in the area "X Y W H".
# Under Wine, Windows' own frame stands in the X window manager's, so
# there the client area is what must lie in it.
is_wholly_on() {
    local x y width height ax ay awidth aheight
    if [[ $program == *.exe ]]; then
        read -r x y width height < <(client_geometry "$1")
    else
        read -r x y width height < <(outer_geometry "$1")
    fi
    read -r ax ay awidth aheight <<<"$2"
    ((x >= ax && y >= ay && x + width <= ax + awidth && y + height <= ay + aheight))
}
covers() {
    [[ $(net_state "$1") == *_NET_WM_STATE_FULLSCREEN* && $(client_geometry "$1") == "$2" ]]
}
is_bordered_on() {
    [[ $(net_state "$1") != *_NET_WM_STATE_FULLSCREEN* && $(frame_top "$1") -gt 0 ]] &&
        has_size "$1" "984 690" && is_wholly_on "$1" "$2"
}

# The keys go to the window: moves and unplugging may leave the focus
# elsewhere.
press() {
    timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1
    xdotool key "$1"
}

expect() {
    local what=$1
    shift
    if settles 5 "$@"; then
        echo "  $what: $(client_geometry "$window")"
    else
        fail "$what: $(net_state "$window") at $(client_geometry "$window")"
    fi
}

move_to_projector() {
    xdotool windowmove "$window" 1940 30
    wait_until 5 is_wholly_on "$window" "$projector" || fail "the window did not move to the projector"
}

check_projector() {
    local design_top=$1 bordered box
    move_to_projector
    bordered=$(client_geometry "$window")
    press F4
    expect "F4 on the projector" covers "$window" "$projector"
    press F4
    expect "F4 again" is_bordered_at "$window" "$bordered"
    # Under Wine the display area is placed for Windows' own frame.
    [[ $program == *.exe ]] || check_display_top "$window" "$design_top" "F4, F4 on the projector"
    press F5
    box=$(box_named '关于本程序')
    if [[ -n $box ]] && wait_until 5 is_wholly_on "$box" "$projector"; then
        echo "  the about box opens on the projector"
    else
        fail "the about box opened at $(outer_geometry "$box"), not on the projector"
    fi
    [[ -n $box ]] || return
    xdotool windowactivate --sync "$box" key Return
    # Keys reach the window only once the box has gone.
    wait_until 5 eval '[[ -z $(xdotool search --onlyvisible --name 关于本程序) ]]' || fail "the about box stayed open"
}

check_unplugged_in_full_screen() {
    press F4
    expect "F4 on the projector" covers "$window" "$projector"
    unplug_projector
    # The window manager fits the window to the screen left; Windows only
    # moves it there.
    if [[ $program == *.exe ]]; then
        expect "unplugged in full screen" is_wholly_on "$window" "$laptop"
    else
        expect "unplugged in full screen" covers "$window" "$laptop"
    fi
    press F4
    expect "F4 after unplugging" is_bordered_on "$window" "$laptop"
}

check_unplugged_while_bordered() {
    plug_in_projector
    move_to_projector
    unplug_projector
    expect "unplugged while bordered" is_bordered_on "$window" "$laptop"
    press F4
    expect "F4 then" covers "$window" "$laptop"
    press F4
    expect "F4 again" is_bordered_on "$window" "$laptop"
}

check_window() {
    check_projector "$2"
    check_unplugged_in_full_screen
    check_unplugged_while_bordered
}

run_under() {
    echo "== $1 on a laptop's screen and a projector"
    plug_in_projector
    run_timer_under check_window "$@"
}

# GNOME Shell with a monitor for the laptop and one for the projector.
run_under_gnome_wayland() {
    local dir=$work/gnome
    echo "== GNOME Shell on Wayland on a laptop's screen and a projector"
    (
        local status=1
        if tambrisk_start_gnome_shell "$dir" tambrisk-projector 1920x1080 1024x768; then
            WAYLAND_DISPLAY=tambrisk-projector SDL_AUDIODRIVER=dummy "$program" >"$dir/app.log" 2>&1 &
            local app_pid=$!
            timeout 300 /usr/bin/python3 "$here/gnome_projector_client.py"
            status=$?
            stop_process "$app_pid"
        fi
        tambrisk_stop_gnome_shell "$dir"
        exit "$status"
    ) || failures=$((failures + 1))
}

# The X server only for the X11 window managers.
if [[ -n $(tr ' ' '\n' <<<"$window_managers" | grep -vx gnome-wayland) ]]; then
    start_two_screens || exit 1
fi
if [[ $program == *.exe ]]; then
    tambrisk_wine_env "$work/wine"
    wineboot -i >/dev/null 2>&1
fi
rows=(
    [openbox]="run_under openbox openbox"
    [xfwm4]="run_under xfwm4 xfwm4 --replace"
    [kwin]="run_under kwin kwin_x11 --replace"
    [gnome-wayland]="run_under_gnome_wayland"
)
# shellcheck disable=SC2086 # one row a word
run_rows $window_managers
