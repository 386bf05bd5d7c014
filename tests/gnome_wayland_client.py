# SPDX-License-Identifier: MIT
"""The timer's window under a headless GNOME Shell on Wayland: F4 in and
out, maximise and restore, and a countdown, typed through the shell's
remote-desktop interface, with the window's size read from its
introspection interface and what it draws from the shell's screenshots.
Usage: gnome_wayland_client.py PRESSES SHOTS-FOLDER (run on the shell's
session bus), or gnome_wayland_client.py --scale SCALE before the program
starts, to set the monitor's scale."""

import os
import sys
import time

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, Gio, GLib  # noqa: E402

BUS = Gio.bus_get_sync(Gio.BusType.SESSION)
REMOTE = "org.gnome.Mutter.RemoteDesktop"
SESSION = REMOTE + ".Session"
# Evdev key codes.
ESCAPE, F2, F3, F4, SUPER, UP, DOWN = 1, 60, 61, 62, 125, 103, 108
TAB, END, RETURN, DIGIT_0, DIGIT_3 = 15, 107, 28, 11, 4
# Screenshot pixels, in the shell's byte order (red, green, blue, alpha).
YELLOW = b"\xff\xff\x00\xff"
# The options panel's white, title blue and hatch grey.
PANEL = (b"\xff\xff\xff\xff", b"\x00\x80\xff\xff", b"\xea\xea\xea\xff")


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


DISPLAY_CONFIG = ("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig", "org.gnome.Mutter.DisplayConfig")


def display_state():
    """The serial, monitors and logical monitors of the shell's display."""
    state = call(*DISPLAY_CONFIG, "GetCurrentState", None,
                 "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")
    return state[0], state[1], state[2]


def full_screen_size():
    """The one monitor's size in device pixels, as the window sizes are."""
    _, monitors, _ = display_state()
    return monitors[0][1][0][1], monitors[0][1][0][2]


def set_scale(scale):
    """Gives the one monitor that scale, for this run of the shell; false
    when the shell has not taken it within a while."""
    temporary = 1

    def apply():
        try:  # the shell may still be starting
            serial, monitors, _ = display_state()
            connector, mode = monitors[0][0][0], monitors[0][1][0][0]
            call(*DISPLAY_CONFIG, "ApplyMonitorsConfig",
                 GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})",
                              (serial, temporary, [(0, 0, scale, 0, True, [(connector, mode, {})])], {})))
            return display_state()[2][0][2] == scale
        except GLib.Error:
            return False

    return wait_until(apply, 30)


class Screenshot:
    """The whole screen as the shell shows it, row by row."""

    count = 0

    def __init__(self, folder):
        Screenshot.count += 1
        path = os.path.join(folder, f"shot{Screenshot.count}.png")
        call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
             "Screenshot", GLib.Variant("(bbs)", (False, False, path)), "(bs)")
        image = GdkPixbuf.Pixbuf.new_from_file(path).add_alpha(False, 0, 0, 0)
        self.path = path
        self.width, self.height, stride = image.get_width(), image.get_height(), image.get_rowstride()
        pixels = image.read_pixel_bytes().get_data()
        self.rows = [pixels[y * stride:y * stride + self.width * 4] for y in range(self.height)]

    def number_rows(self):
        """The rows of the big number: the tallest band of rows with its
        yellow; the key help below it is yellow too, but a few rows high."""
        best, start = range(0), None
        for y, row in enumerate(self.rows + [b""]):
            if YELLOW in row:
                start = y if start is None else start
            elif start is not None:
                best = max(best, range(start, y), key=len)
                start = None
        return best

    def panel_pixels(self, rows):
        return sum(self.rows[y].count(colour) for y in rows for colour in PANEL)


def shows_number(folder, what):
    """Whether a screenshot shows the big number, at least a tenth of the
    screen high."""
    shot = Screenshot(folder)
    if len(shot.number_rows()) >= shot.height // 10:
        return True
    print(f"  FAIL: no number drawn {what} (see {shot.path})")
    return False


def type_countdown(keyboard, digits):
    """F3, the custom item, its number of seconds and Return, by keys alone:
    Tab reaches the list, End its last item, Tab twice the OK button."""
    keyboard.press(F3)
    time.sleep(0.5)
    for code in (TAB, END, TAB, TAB, RETURN):
        keyboard.press(code)
        time.sleep(0.2)
    time.sleep(1)
    for code in digits + [RETURN]:
        keyboard.press(code)
        time.sleep(0.1)


def check_countdown(keyboard, folder, full_screen):
    """A countdown of 30 s in full screen: two screenshots a second apart
    show different numbers, and no part of the closed panel over them."""
    keyboard.press(F4)
    if not settles(lambda: window_size() == full_screen):
        print(f"  FAIL: no full screen for the countdown: {window_size()}")
        return 1
    type_countdown(keyboard, [DIGIT_3, DIGIT_0])
    time.sleep(1.5)
    first = Screenshot(folder)
    time.sleep(1)
    second = Screenshot(folder)
    keyboard.press(F2)
    keyboard.press(F4)
    first_rows, second_rows = first.number_rows(), second.number_rows()
    failures = 0
    if min(len(first_rows), len(second_rows)) < first.height // 10:
        print(f"  FAIL: no number drawn during the countdown (see {first.path}, {second.path})")
        return 1
    rows = range(min(first_rows.start, second_rows.start), max(first_rows.stop, second_rows.stop))
    if all(first.rows[y] == second.rows[y] for y in rows):
        print(f"  FAIL: the number did not change in a second (see {first.path}, {second.path})")
        failures += 1
    left_over = first.panel_pixels(rows) + second.panel_pixels(rows)
    if left_over:
        print(f"  FAIL: {left_over} pixels of the options panel over the number (see {first.path}, {second.path})")
        failures += 1
    if not failures:
        print(f"  countdown: the number changed within rows {rows.start} to {rows.stop - 1}, no panel over it")
    return failures


def main():
    if sys.argv[1] == "--scale":
        return 0 if set_scale(float(sys.argv[2])) else 1
    presses, folder = int(sys.argv[1]), sys.argv[2]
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
    bordered, full_screen = window_size(), full_screen_size()
    entered = left = 0
    failures = 0
    for press in range(presses):
        keyboard.press(F4)
        entered += settles(lambda: window_size() == full_screen)
        if press == 0:
            failures += not shows_number(folder, "in full screen")
        keyboard.press(F4)
        left += settles(lambda: window_size() == bordered)
    print(f"  full screen: {entered} of {presses} presses; bordered again: {left} of {presses}")
    failures += (entered < presses) + (left < presses)

    keyboard.press(SUPER, UP)
    if settles(lambda: window_size()[0] == full_screen[0] and bordered[1] < window_size()[1] < full_screen[1]):
        print(f"  maximise: {window_size()[0]} x {window_size()[1]}")
        failures += not shows_number(folder, "maximised")
    else:
        print(f"  FAIL: maximise gave {window_size()}")
        failures += 1
    keyboard.press(SUPER, DOWN)
    if not settles(lambda: window_size() == bordered):
        print(f"  FAIL: restore gave {window_size()}, not {bordered}")
        failures += 1
    failures += check_countdown(keyboard, folder, full_screen)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
