# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The "sway" row of tst_desktops.sh, sourced by it: the window under sway
# (wlroots) on its headless backend at 1280 x 1024, driven by
# tests/system/sway_client.py. sway refuses to run as root, so as root it runs,
# with the program and the client, as the unprivileged user nobody, from
# copies in a folder of the run that nobody can read: a clone under root's
# home is not. The screenshots of a failed run are kept.

sway_user=65534

sway_socket() { compgen -G "$sway_dir/run/sway-ipc.*.sock" | head -n 1; }

# The environment of the sway session, as env's arguments before the
# command, for sway's user when run as root; no bus or display of the
# caller's reaches the session. Run through env, a command keeps env's
# process id.
set_sway_session() {
    sway_session=(-i PATH="$PATH" LANG=C.UTF-8 HOME="$sway_dir/run" XDG_RUNTIME_DIR="$sway_dir/run"
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman)
    [[ -n $(sway_socket) ]] && sway_session+=(WAYLAND_DISPLAY=wayland-1 SWAYSOCK="$(sway_socket)" XDG_SESSION_TYPE=wayland)
    ((EUID == 0)) && sway_session+=(setpriv --reuid="$sway_user" --regid="$sway_user" --clear-groups --)
    return 0
}

# The program beside its cues and faces, and the client with what it
# imports, where sway's user can read them.
copy_for_sway_user() {
    local build
    build=$(dirname "$program")
    mkdir -p "$sway_dir/app" "$sway_dir/run" "$sway_dir/shots"
    cp "$program" "$build"/[123].wav "$here/sway_client.py" "$here/waiting.py" "$sway_dir/app/"
    cp -r "$build/fonts" "$sway_dir/app/"
    printf 'xwayland disable\noutput HEADLESS-1 resolution 1280x1024\n' >"$sway_dir/config"
    chmod -R a+rX "$sway_dir"
    chmod 700 "$sway_dir/run"
    ((EUID == 0)) && chown "$sway_user:$sway_user" "$sway_dir/run" "$sway_dir/shots"
    return 0
}

run_under_sway() {
    echo "== sway on its headless backend"
    sway_dir=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-sway.XXXXXX")
    copy_for_sway_user
    local sway_pid keyboard_pid app_pid status=1
    set_sway_session
    env "${sway_session[@]}" sway -c "$sway_dir/config" >"$sway_dir/sway.log" 2>&1 &
    sway_pid=$!
    if ! wait_until 20 test -S "$sway_dir/run/wayland-1" || ! wait_until 5 test -S "$(sway_socket)"; then
        echo "  FAIL: sway did not start"
    else
        set_sway_session
        # The seat has a keyboard only while a virtual one is connected.
        env "${sway_session[@]}" wtype -s 2000000000 &
        keyboard_pid=$!
        env "${sway_session[@]}" env SDL_AUDIODRIVER=dummy "$sway_dir/app/tambrisk" >"$sway_dir/app.log" 2>&1 &
        app_pid=$!
        env "${sway_session[@]}" timeout 300 /usr/bin/python3 "$sway_dir/app/sway_client.py" "$sway_dir/shots"
        status=$?
        stop_process "$app_pid"
        stop_process "$keyboard_pid"
    fi
    stop_process "$sway_pid"
    if ((status)); then
        failures=$((failures + 1))
        local kept
        kept=$(mktemp -d "${TMPDIR:-/tmp}/tambrisk-sway-shots.XXXXXX")
        cp -r "$sway_dir/shots/." "$sway_dir"/*.log "$kept/" && echo "  screenshots and logs kept in $kept"
    fi
    rm -rf "$sway_dir"
}
