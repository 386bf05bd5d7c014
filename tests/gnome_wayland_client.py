# SPDX-License-Identifier: MIT
"""The timer's window under a headless GNOME Shell on Wayland: F4 in and
out, and maximise and restore, typed through the shell's remote-desktop
interface, with the window's size read from its introspection interface.
Usage: gnome_wayland_client.py PRESSES (run on the shell's session bus)."""

import sys
import time

from gi.repository import Gio, GLib

BUS = Gio.bus_get_sync(Gio.BusType.SESSION)
REMOTE = "org.gnome.Mutter.RemoteDesktop"
SESSION = REMOTE + ".Session"
# Evdev key codes.
ESCAPE, F4, SUPER, UP, DOWN = 1, 62, 125, 103, 108
FULL_SCREEN = (1280, 1024)


def call(name, path, interface, method, args=None, reply=None):
    return BUS.call_sync(name, path, interface, method, args,
                         GLib.VariantType(reply) if reply else None, 0, 10000, None)


def wait_until(test, seconds=5.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(0.1)
    return test()


def settles(test):
    """Holds, and still holds a moment later."""
    return wait_until(test) and (time.sleep(0.5) or test())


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


def window_size():
    """The main window's size without its shadow, or None."""
    try:
        windows = call("org.gnome.Shell", "/org/gnome/Shell/Introspect", "org.gnome.Shell.Introspect",
                       "GetWindows", None, "(a{ta{sv}})")[0]
    except GLib.Error:  # the shell is still starting
        return None
    for properties in windows.values():
        if "Harlune" in properties.get("title", ""):
            return (properties["width"], properties["height"])
    return None


def main():
    presses = int(sys.argv[1])
    # The shell's introspection answers only callers that own one of the
    # names it allows.
    call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
         GLib.Variant("(su)", ("org.freedesktop.impl.portal.desktop.gnome", 0)), "(u)")
    if not wait_until(lambda: window_size() is not None, 30):
        print("  FAIL: no window under GNOME Shell")
        return 1
    keyboard = Keyboard()
    # The shell starts in its overview.
    keyboard.press(ESCAPE)
    time.sleep(1)
    bordered = window_size()
    entered = left = 0
    for _ in range(presses):
        keyboard.press(F4)
        entered += settles(lambda: window_size() == FULL_SCREEN)
        keyboard.press(F4)
        left += settles(lambda: window_size() == bordered)
    print(f"  full screen: {entered} of {presses} presses; bordered again: {left} of {presses}")
    failures = (entered < presses) + (left < presses)

    keyboard.press(SUPER, UP)
    if settles(lambda: window_size()[0] == FULL_SCREEN[0] and bordered[1] < window_size()[1] < FULL_SCREEN[1]):
        print(f"  maximise: {window_size()[0]} x {window_size()[1]}")
    else:
        print(f"  FAIL: maximise gave {window_size()}")
        failures += 1
    keyboard.press(SUPER, DOWN)
    if not settles(lambda: window_size() == bordered):
        print(f"  FAIL: restore gave {window_size()}, not {bordered}")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
