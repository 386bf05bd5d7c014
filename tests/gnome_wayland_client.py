# SPDX-License-Identifier: MIT
"""The timer's window under a headless GNOME Shell on Wayland: the checks of
wayland_checks.py and maximise and restore, typed through the shell's
remote-desktop interface, with the window's size read from its
introspection interface and what it draws from the shell's screenshots,
the number against renderings made by NUMBER-RENDERING.
Usage: gnome_wayland_client.py PRESSES SHOTS-FOLDER NUMBER-RENDERING (run on
the shell's session bus), or gnome_wayland_client.py --scale SCALE before
the program starts, to set the monitor's scale."""

import os
import sys
import time

from gi.repository import Gio, GLib
from wayland_checks import (DOWN, ESCAPE, MAIN_WINDOW, SUPER, UP, ExpectedNumbers, check_about_box,
                            check_countdown, check_full_screen_presses, settles, shows_number, wait_until)

BUS = Gio.bus_get_sync(Gio.BusType.SESSION)
REMOTE = "org.gnome.Mutter.RemoteDesktop"
SESSION = REMOTE + ".Session"


def call(name, path, interface, method, args=None, reply=None):
    return BUS.call_sync(name, path, interface, method, args,
                         GLib.VariantType(reply) if reply else None, 0, 10000, None)


DISPLAY_CONFIG = ("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig", "org.gnome.Mutter.DisplayConfig")


def display_state():
    """The serial, monitors, logical monitors and properties of the shell's
    display."""
    return call(*DISPLAY_CONFIG, "GetCurrentState", None,
                "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")


# The shell's layout modes: window sizes in the monitors' logical pixels
# (what mutter 48 turns on by itself) or in their device pixels (mutter 43).
LOGICAL_LAYOUT = 1


def monitor_pixels():
    """The one monitor's size in device pixels, its scale, and whether the
    shell gives window sizes in logical pixels."""
    _, monitors, logical_monitors, properties = display_state()
    mode = monitors[0][1][0]
    return (mode[1], mode[2]), logical_monitors[0][2], properties.get("layout-mode") == LOGICAL_LAYOUT


def logical_size(size, scale):
    return round(size[0] / scale), round(size[1] / scale)


def full_screen_size():
    """The one monitor's size in the pixels the window sizes come in."""
    size, scale, logical = monitor_pixels()
    return logical_size(size, scale) if logical else size


def set_scale(scale):
    """Gives the one monitor that scale, for this run of the shell; false
    when the shell has not taken it within a while."""
    temporary = 1

    def apply():
        try:  # the shell may still be starting
            serial, monitors, _, _ = display_state()
            connector, mode = monitors[0][0][0], monitors[0][1][0][0]
            call(*DISPLAY_CONFIG, "ApplyMonitorsConfig",
                 GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})",
                              (serial, temporary, [(0, 0, scale, 0, True, [(connector, mode, {})])], {})))
            return abs(display_state()[2][0][2] - scale) < 0.001
        except GLib.Error:
            return False

    return wait_until(apply, 30)


def supported_scales():
    return display_state()[1][0][1][0][5]


class Keyboard:
    """One remote-desktop session for the whole run: the headless seat has a
    keyboard only while a session lives."""

    def __init__(self):
        self.path = call(REMOTE, "/org/gnome/Mutter/RemoteDesktop", REMOTE, "CreateSession",
                         None, "(o)")[0]
        call(REMOTE, self.path, SESSION, "Start")

    def key(self, code, pressed):
        call(REMOTE, self.path, SESSION, "NotifyKeyboardKeycode",
             GLib.Variant("(ub)", (code, pressed)))

    def press(self, *codes):
        for code in codes:
            self.key(code, True)
            time.sleep(0.03)
        for code in reversed(codes):
            self.key(code, False)


def overview_active():
    return call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", ("org.gnome.Shell", "OverviewActive")), "(v)")[0]


def leave_overview(keyboard):
    """The shell opens its overview once it has started, which on a busy
    machine can be seconds after the window came: an Escape before that
    goes nowhere, and the overview then takes the keys meant for the
    window. The first Escape goes in any case: the seat's keyboard comes
    with the first key, which a window still binding it misses."""
    keyboard.press(ESCAPE)
    wait_until(overview_active, 5)
    for _ in range(5):
        if not overview_active():
            break
        keyboard.press(ESCAPE)
        wait_until(lambda: not overview_active(), 2)
    time.sleep(1)


def window_size(title=MAIN_WINDOW):
    """The size without its shadow of the window whose title holds that
    text, the main window's unless told, or None."""
    try:
        windows = call("org.gnome.Shell", "/org/gnome/Shell/Introspect", "org.gnome.Shell.Introspect",
                       "GetWindows", None, "(a{ta{sv}})")[0]
    except GLib.Error:  # the shell is still starting
        return None
    for properties in windows.values():
        if title in properties.get("title", ""):
            return (properties["width"], properties["height"])
    return None


class GnomeShell(Keyboard):
    """The shell as a desktop of wayland_checks.py: windows from its
    introspection, screenshots from the shell."""

    window_size = staticmethod(window_size)

    def __init__(self):
        super().__init__()
        self.full_screen = full_screen_size()
        self.shots = 0

    def screenshot(self, folder):
        self.shots += 1
        path = os.path.join(folder, f"shot{self.shots}.png")
        call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
             "Screenshot", GLib.Variant("(bbs)", (False, False, path)), "(bs)")
        return path


def check_maximise(shell, folder, bordered):
    """Super+Up maximises the bordered window, Super+Down restores it."""
    failures = 0
    full_screen = shell.full_screen
    shell.press(SUPER, UP)
    if settles(lambda: shell.window_size()[0] == full_screen[0] and bordered[1] < shell.window_size()[1] < full_screen[1]):
        print(f"  maximise: {shell.window_size()[0]} x {shell.window_size()[1]}")
        failures += not shows_number(shell, folder, "maximised")
    else:
        print(f"  FAIL: maximise gave {shell.window_size()} (see {shell.screenshot(folder)})")
        failures += 1
    shell.press(SUPER, DOWN)
    if not settles(lambda: shell.window_size() == bordered):
        print(f"  FAIL: restore gave {shell.window_size()}, not {bordered}")
        failures += 1
    return failures


def main():
    if sys.argv[1] == "--scale":
        if set_scale(float(sys.argv[2])):
            return 0
        print(f"  the monitor offers the scales {', '.join(f'{s:g}' for s in supported_scales())}")
        return 1
    presses, folder, renderer = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    # The shell's introspection answers only callers that own one of the
    # names it allows.
    call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
         GLib.Variant("(su)", ("org.freedesktop.impl.portal.desktop.gnome", 0)), "(u)")
    if not wait_until(lambda: window_size() is not None, 30):
        print("  FAIL: no window under GNOME Shell")
        return 1
    size, scale, _ = monitor_pixels()
    expected = ExpectedNumbers(renderer, folder, logical_size(size, scale), scale)
    shell = GnomeShell()
    leave_overview(shell)
    bordered = shell.window_size()
    # First, while the display area has the designed place that the
    # offscreen rendering gives it too: leaving full screen centres it on
    # the outer height, which includes the compositor's border, and on
    # screens of other heights than the tuned ones full screen keeps it.
    failures = check_countdown(shell, folder, expected)
    failures += check_full_screen_presses(shell, presses, folder)
    failures += check_maximise(shell, folder, bordered)
    failures += check_about_box(shell)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
