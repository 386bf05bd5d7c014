# SPDX-License-Identifier: MIT
"""The timer's window under a headless GNOME Shell on Wayland with two
virtual monitors, a laptop's screen (1920 x 1080) and a projector
(1024 x 768) to its right: moved to the projector, F4 covers it and F4
again brings the bordered window back there; with the projector switched
off in full screen or while bordered, the window ends visible on the
laptop's screen. Where the window is comes from a capture of the shell's
stage: the box of the large number's yellow.
Usage: gnome_projector_client.py (run on the shell's session bus)."""

import os
import sys
import tempfile

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib  # noqa: E402

from gnome_wayland_client import Keyboard, call, leave_overview, settles, wait_until, window_size  # noqa: E402
from wayland_checks import F4, SUPER  # noqa: E402

SHIFT, RIGHT = 42, 106
LAPTOP = (0, 0, 1920, 1080)
PROJECTOR = (1920, 0, 1024, 768)
DISPLAY_CONFIG = "org.gnome.Mutter.DisplayConfig"


def yellow_box():
    """(left, top, right, bottom) of the digits on the stage, or None."""
    name = os.path.join(tempfile.gettempdir(), f"tambrisk-projector-{os.getpid()}.png")
    call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
         "Screenshot", GLib.Variant("(bbs)", (False, False, name)), "(bs)")
    image = GdkPixbuf.Pixbuf.new_from_file(name)
    os.remove(name)
    pixels, stride, channels = image.get_pixels(), image.get_rowstride(), image.get_n_channels()
    found = []
    for y in range(0, image.get_height(), 4):
        for x in range(0, image.get_width(), 4):
            red, green, blue = pixels[y * stride + x * channels:y * stride + x * channels + 3]
            if red > 200 and green > 200 and blue < 80:
                found.append((x, y))
    if not found:
        return None
    xs, ys = [x for x, _ in found], [y for _, y in found]
    return (min(xs), min(ys), max(xs), max(ys))


def digits_within(area):
    """Whether the digits are shown, centred in the area: the capture holds
    the stage beyond the monitors too."""
    box = yellow_box()
    if box is None:
        return False
    left, top, width, height = area
    x, y = (box[0] + box[2]) // 2, (box[1] + box[3]) // 2
    return left <= x < left + width and top <= y < top + height


def apply_monitors(with_projector):
    serial, monitors, _, _ = call(DISPLAY_CONFIG, "/org/gnome/Mutter/DisplayConfig", DISPLAY_CONFIG,
                                  "GetCurrentState", None,
                                  "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")

    def mode_of(width, height):
        for monitor in monitors:
            for mode in monitor[1]:
                if (mode[1], mode[2]) == (width, height):
                    return monitor[0][0], mode[0]
        raise RuntimeError(f"no monitor has a {width} x {height} mode")

    laptop, laptop_mode = mode_of(1920, 1080)
    logical = [(0, 0, 1.0, 0, True, [(laptop, laptop_mode, {})])]
    if with_projector:
        projector, projector_mode = mode_of(1024, 768)
        logical.append((1920, 0, 1.0, 0, False, [(projector, projector_mode, {})]))
    call(DISPLAY_CONFIG, "/org/gnome/Mutter/DisplayConfig", DISPLAY_CONFIG, "ApplyMonitorsConfig",
         GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, logical, {})))


class Rows:
    def __init__(self):
        self.failures = 0

    def expect(self, what, test):
        if settles(test):
            print(f"  {what}: {window_size()}")
        else:
            print(f"  FAIL: {what}: {window_size()}, digits at {yellow_box()}")
            self.failures += 1


def main():
    for name in ("org.freedesktop.impl.portal.desktop.gnome", "org.gnome.Screenshot"):
        call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
             GLib.Variant("(su)", (name, 0)), "(u)")
    if not wait_until(lambda: window_size() is not None, 30):
        print("  FAIL: no window under GNOME Shell")
        return 1
    keyboard = Keyboard()
    leave_overview(keyboard)
    rows = Rows()
    rows.expect("on the laptop's screen", lambda: digits_within(LAPTOP))
    bordered = window_size()
    projector_size, laptop_size = PROJECTOR[2:], LAPTOP[2:]

    keyboard.press(SUPER, SHIFT, RIGHT)
    rows.expect("moved to the projector", lambda: digits_within(PROJECTOR))
    keyboard.press(F4)
    rows.expect("F4 on the projector", lambda: window_size() == projector_size and digits_within(PROJECTOR))
    keyboard.press(F4)
    rows.expect("F4 again", lambda: window_size() == bordered and digits_within(PROJECTOR))

    keyboard.press(F4)
    rows.expect("F4 on the projector", lambda: window_size() == projector_size)
    apply_monitors(with_projector=False)
    rows.expect("unplugged in full screen", lambda: window_size() == laptop_size)
    keyboard.press(F4)
    rows.expect("F4 after unplugging", lambda: window_size() == bordered and digits_within(LAPTOP))

    apply_monitors(with_projector=True)
    keyboard.press(SUPER, SHIFT, RIGHT)
    rows.expect("moved to the projector again", lambda: digits_within(PROJECTOR))
    apply_monitors(with_projector=False)
    rows.expect("unplugged while bordered", lambda: window_size() == bordered and digits_within(LAPTOP))
    keyboard.press(F4)
    rows.expect("F4 then", lambda: window_size() == laptop_size)
    keyboard.press(F4)
    rows.expect("F4 again", lambda: window_size() == bordered and digits_within(LAPTOP))
    return 1 if rows.failures else 0


if __name__ == "__main__":
    sys.exit(main())
