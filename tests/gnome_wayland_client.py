# SPDX-License-Identifier: MIT
"""The timer's window under a headless GNOME Shell on Wayland: a countdown,
F4 in and out, maximise and restore, typed through the shell's
remote-desktop interface, with the window's size read from its
introspection interface and what it draws from the shell's screenshots,
the countdown's number against the window's own offscreen rendering of
each count that it may show, made by NUMBER-RENDERING.
Usage: gnome_wayland_client.py PRESSES SHOTS-FOLDER NUMBER-RENDERING (run on
the shell's session bus), or gnome_wayland_client.py --scale SCALE before
the program starts, to set the monitor's scale."""

import os
import subprocess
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
# The countdown typed, and the counts its screenshots may show: its first
# ten seconds, whose Ticks sound no cue in the sound mode the window starts
# with, nor then in the rendering's.
COUNTDOWN_DIGITS, SHOWN_COUNTS = [DIGIT_3, DIGIT_0], range(30, 20, -1)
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


def monitor_scale():
    return int(display_state()[2][0][2])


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


def pixel_rows(path):
    """A PNG's width, height and rows of (red, green, blue, alpha) pixels."""
    image = GdkPixbuf.Pixbuf.new_from_file(path).add_alpha(False, 0, 0, 0)
    width, height, stride = image.get_width(), image.get_height(), image.get_rowstride()
    pixels = image.read_pixel_bytes().get_data()
    return width, height, [pixels[y * stride:y * stride + width * 4] for y in range(height)]


def take_screenshot(folder):
    """The path of a new PNG of the whole screen as the shell shows it."""
    take_screenshot.count = getattr(take_screenshot, "count", 0) + 1
    path = os.path.join(folder, f"shot{take_screenshot.count}.png")
    call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
         "Screenshot", GLib.Variant("(bbs)", (False, False, path)), "(bs)")
    return path


class Screenshot:
    """A screenshot, row by row."""

    def __init__(self, path):
        self.path = path
        self.width, self.height, self.rows = pixel_rows(path)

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

    def crop(self, x, y, width, height):
        return [row[x * 4:(x + width) * 4] for row in self.rows[y:y + height]]


class ExpectedNumbers:
    """The number's rectangle as the window renders it offscreen for each
    count, on a screen of the monitor's size and scale; rendered while the
    other checks run."""

    def __init__(self, renderer, folder):
        self.folder = os.path.join(folder, "expected")
        os.makedirs(self.folder, exist_ok=True)
        width, height = full_screen_size()
        scale = monitor_scale()
        # In the folder, where it keeps its screen's description a moment.
        self.process = subprocess.Popen(
            [renderer, f"{width // scale}x{height // scale}", str(scale), ".", *map(str, SHOWN_COUNTS)],
            cwd=self.folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.rectangle, self.rows = None, {}

    def wait(self):
        """Whether the renderings are there."""
        output, errors = self.process.communicate(timeout=60)
        if self.process.returncode != 0:
            print(f"  FAIL: the number's rendering failed with {self.process.returncode}: {errors}")
            return False
        self.rectangle = tuple(map(int, output.split()))
        for count in SHOWN_COUNTS:
            self.rows[count] = pixel_rows(os.path.join(self.folder, f"{count}.png"))[2]
        return True

    def count_shown(self, shot):
        """The count whose rendering the screenshot's number rectangle equals,
        or None, said with the nearest one's difference."""
        shown = shot.crop(*self.rectangle)
        differing = {count: sum(a != b for a, b in zip(shown, rows)) for count, rows in self.rows.items()}
        nearest = min(differing, key=differing.get)
        if differing[nearest] == 0:
            return nearest
        pairs = [(a, b) for a, b in zip(shown, self.rows[nearest]) if a != b]
        pixels = sum(a[i:i + 4] != b[i:i + 4] for a, b in pairs for i in range(0, len(a), 4))
        channel = max(abs(x - y) for a, b in pairs for x, y in zip(a, b))
        print(f"  FAIL: {shot.path} shows none of the counts {SHOWN_COUNTS.stop + 1} to {SHOWN_COUNTS.start}:"
              f" nearest {nearest}, {pixels} pixels in {differing[nearest]} rows differ, by up to {channel}")
        return None


def shows_number(folder, what):
    """Whether a screenshot shows the big number, at least a tenth of the
    screen high."""
    shot = Screenshot(take_screenshot(folder))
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


def check_countdown(keyboard, folder, full_screen, expected):
    """A countdown of 30 s in full screen: two screenshots a second apart
    show the renderings of two counts one apart, and no part of the closed
    panel over them."""
    keyboard.press(F4)
    if not settles(lambda: window_size() == full_screen):
        print(f"  FAIL: no full screen for the countdown: {window_size()}")
        return 1
    type_countdown(keyboard, COUNTDOWN_DIGITS)
    time.sleep(1.5)
    # Asked a second apart, and read afterwards: at scale 2 a screenshot
    # takes the shell half a second, and reading it here a sixth.
    asked = time.monotonic()
    first_path = take_screenshot(folder)
    time.sleep(max(0.0, asked + 1 - time.monotonic()))
    second_path = take_screenshot(folder)
    first, second = Screenshot(first_path), Screenshot(second_path)
    keyboard.press(F2)
    keyboard.press(F4)
    first_rows, second_rows = first.number_rows(), second.number_rows()
    failures = 0
    if min(len(first_rows), len(second_rows)) < first.height // 10:
        print(f"  FAIL: no number drawn during the countdown (see {first.path}, {second.path})")
        return 1
    rows = range(min(first_rows.start, second_rows.start), max(first_rows.stop, second_rows.stop))
    left_over = first.panel_pixels(rows) + second.panel_pixels(rows)
    if left_over:
        print(f"  FAIL: {left_over} pixels of the options panel over the number (see {first.path}, {second.path})")
        failures += 1
    if not expected.wait():
        return failures + 1
    counts = expected.count_shown(first), expected.count_shown(second)
    if None in counts:
        failures += 1
    elif counts[1] != counts[0] - 1:
        print(f"  FAIL: a second apart the number showed {counts[0]} and then {counts[1]}"
              f" (see {first.path}, {second.path})")
        failures += 1
    if not failures:
        print(f"  countdown: the number showed {counts[0]} and then {counts[1]} pixel for pixel, no panel over it")
    return failures


def main():
    if sys.argv[1] == "--scale":
        return 0 if set_scale(float(sys.argv[2])) else 1
    presses, folder, renderer = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    # The shell's introspection answers only callers that own one of the
    # names it allows.
    call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
         GLib.Variant("(su)", ("org.freedesktop.impl.portal.desktop.gnome", 0)), "(u)")
    if not wait_until(lambda: window_size() is not None, 30):
        print("  FAIL: no window under GNOME Shell")
        return 1
    expected = ExpectedNumbers(renderer, folder)
    keyboard = Keyboard()
    leave_overview(keyboard)
    bordered, full_screen = window_size(), full_screen_size()
    # First, while the display area has the designed place that the
    # offscreen rendering gives it too: leaving full screen centres it on
    # the outer height, which includes the compositor's border, and on
    # screens of other heights than the tuned ones full screen keeps it.
    failures = check_countdown(keyboard, folder, full_screen, expected)
    entered = left = 0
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
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
