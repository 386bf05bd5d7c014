# SPDX-License-Identifier: MIT
# What the tests of the window under X11 window managers share: waiting for
# a condition, the window's state and geometry as the window manager sees
# them, where the display's digits are drawn, and starting and stopping a
# window manager and the timer. Source it after scripts/lib.sh, with $work
# set to a folder for the logs.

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

# A condition that holds, and still holds a moment later: window managers
# that drop a request do so within that time.
settles() {
    local seconds=$1
    shift
    wait_until "$seconds" "$@" && sleep 0.5 && "$@"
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

# Bordered at the place and size it had before full screen.
is_bordered_at() {
    [[ $(net_state "$1") != *_NET_WM_STATE_FULLSCREEN* && $(client_geometry "$1") == "$2" && $(frame_top "$1") -gt 0 ]]
}
has_size() { [[ $(client_geometry "$1") == *" $2" ]]; }

# "X Y WIDTH HEIGHT" of the window with its border.
outer_geometry() {
    local x y width height
    read -r x y width height < <(client_geometry "$1")
    echo $((x - $(frame_extent "$1" 1))) $((y - $(frame_extent "$1" 3))) \
        $((width + $(frame_extent "$1" 1) + $(frame_extent "$1" 2))) \
        $((height + $(frame_extent "$1" 3) + $(frame_extent "$1" 4)))
}

# The top row of the large number's yellow in the window's client area,
# from a capture of the screen: the display area's top plus a fixed offset.
# Rows from 600 down hold the yellow help line.
digits_top() {
    xwd -silent -id "$1" 2>/dev/null | /usr/bin/python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
fields = struct.unpack(">25I", data[:100])
header, width, height = fields[0], fields[4], fields[5]
bits, stride, colours = fields[11], fields[12], fields[19]
if bits != 32:
    sys.exit("unexpected pixel size %d" % bits)
pixels = data[header + 12 * colours:]
for y in range(min(height, 600)):
    row = pixels[y * stride:y * stride + 4 * width]
    for x in range(0, 4 * width, 4):
        blue, green, red = row[x], row[x + 1], row[x + 2]
        if red > 200 and green > 200 and blue < 80:
            print(y)
            sys.exit(0)
print(-1)'
}

# "OUTSIDE BANDS" of the screen as captured, for the window WINDOW: OUTSIDE
# is the number of pixels of the timer's yellow and green beyond the
# window and its border, BANDS the number of separate runs of rows with
# yellow in its client area (the large number and the key help: two where
# nothing is left over).
timer_ink() {
    xwd -silent -root 2>/dev/null | /usr/bin/python3 -c '
import struct, sys
x0, y0, w, h, cx, cy, cw, ch = map(int, sys.argv[1:9])
data = sys.stdin.buffer.read()
fields = struct.unpack(">25I", data[:100])
header, width, height = fields[0], fields[4], fields[5]
bits, stride, colours = fields[11], fields[12], fields[19]
if bits not in (24, 32):
    sys.exit("unexpected pixel size %d" % bits)
step = bits // 8
pixels = data[header + 12 * colours:]
outside, bands, in_band = 0, 0, False
for y in range(height):
    row = pixels[y * stride:y * stride + step * width]
    yellow_inside = False
    for x in range(width):
        blue, green, red = row[step * x], row[step * x + 1], row[step * x + 2]
        yellow = red > 200 and green > 200 and blue < 80
        if not (yellow or (red < 80 and green > 200 and blue < 80)):
            continue
        if not (x0 <= x < x0 + w and y0 <= y < y0 + h):
            outside += 1
        elif cx <= x < cx + cw and cy <= y < cy + ch:
            yellow_inside = yellow_inside or yellow
    bands += yellow_inside and not in_band
    in_band = yellow_inside
print(outside, bands)' $(outer_geometry "$1") $(client_geometry "$1")
}

# A shown box whose title matches, waiting for it a few seconds.
box_named() { timeout 5 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# Starts the timer on the X display, the Windows build under Wine; sets
# app_pid and window (empty when no window came).
start_timer() {
    if [[ $program == *.exe ]]; then
        SDL_AUDIODRIVER=dummy wine "$program" >"$work/$1-app.log" 2>&1 &
        app_pid=$!
        window=$(timeout 60 xdotool search --sync --onlyvisible --name Harlune | head -n 1)
        return
    fi
    QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$program" >"$work/$1-app.log" 2>&1 &
    app_pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" --name Harlune | head -n 1)
}

stop_process() {
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

# The display area of the bordered window after leaving full screen: at
# half the outer height, with the frame the window manager reports, less
# half its height (474), where the digits' top was DESIGN-TOP with the
# display at its designed 109.
check_display_top() {
    local window=$1 design_top=$2 what=$3 expected found
    expected=$(((690 + $(frame_extent "$window" 3) + $(frame_extent "$window" 4)) / 2 - 474 / 2))
    if wait_until 3 test "$(digits_top "$window")" -eq $((design_top + expected - 109)); then
        echo "  $what: the display area at $expected"
    else
        found=$(digits_top "$window")
        fail "$what: the display area at $((found - design_top + 109)), not $expected"
    fi
}

# Ends the window manager that run_timer_under started, runs the command
# given while none runs, and starts that window manager again.
without_window_manager() {
    stop_process "$wm_pid"
    wait_until 10 eval '! window_manager_runs'
    "$@"
    start_window_manager "$wm_name" "${wm_command[@]}"
}

# The timer under the window manager NAME, which the command after it
# starts, on a session bus of its own; once its window is active, CHECKS
# is called with the window and the digits' top at the display area's
# designed place.
run_timer_under() {
    local checks=$1 name=$2 wm_pid app_pid window
    shift 2
    local wm_name=$name wm_command=("$@")
    eval "$(dbus-launch --sh-syntax)"
    # On a busy machine a window manager now and then fails to reach the
    # screen: it gets a second go.
    if ! start_window_manager "$name" "$@" && ! start_window_manager "$name" "$@"; then
        fail "$name did not start"
        cat "$work/$name.log"
    else
        sleep 1
        start_timer "$name"
        if [[ -z $window ]]; then
            fail "no window under $name"
        else
            timeout 5 xdotool windowactivate --sync "$window"
            sleep 0.5
            "$checks" "$window" "$(digits_top "$window")"
        fi
        stop_process "$app_pid"
        stop_process "$wm_pid"
    fi
    tambrisk_stop_bus "$DBUS_SESSION_BUS_PID"
    # The next window manager finds the root window free.
    wait_until 10 eval '! window_manager_runs'
}
