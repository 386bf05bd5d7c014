# SPDX-License-Identifier: MIT
"""What the Wayland desktop clients share: the timer's window put through a
countdown, F4 in and out and its boxes by keys alone, what it draws held
against the window's own offscreen rendering of each count that it may
show. A desktop gives press(*codes), desktop.window_size(title), full_screen and
screenshot(folder), the path of a new PNG of the whole screen."""

import os
import subprocess
import time

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402
from waiting import settles, wait_until  # noqa: E402

# Evdev key codes.
ESCAPE, F2, F3, F4, F5, SUPER, UP, DOWN = 1, 60, 61, 62, 63, 125, 103, 108
TAB, END, RETURN, DIGIT_0, DIGIT_3 = 15, 107, 28, 11, 4
# The countdown typed, and the counts its screenshots may show: its first
# ten seconds, whose Ticks sound no cue in the sound mode the window starts
# with, nor then in the rendering's.
COUNTDOWN_DIGITS, SHOWN_COUNTS = [DIGIT_3, DIGIT_0], range(30, 20, -1)
# The windows' titles.
MAIN_WINDOW, ABOUT_BOX, INPUT_BOX = "Harlune", "关于本程序", "自定义时间"
# Screenshot pixels (red, green, blue, alpha).
YELLOW = b"\xff\xff\x00\xff"
# The options panel's white, title blue and hatch grey.
PANEL = (b"\xff\xff\xff\xff", b"\x00\x80\xff\xff", b"\xea\xea\xea\xff")


def pixel_rows(path):
    """A PNG's width, height and rows of (red, green, blue, alpha) pixels."""
    image = GdkPixbuf.Pixbuf.new_from_file(path).add_alpha(False, 0, 0, 0)
    width, height, stride = image.get_width(), image.get_height(), image.get_rowstride()
    pixels = image.read_pixel_bytes().get_data()
    return width, height, [pixels[y * stride:y * stride + width * 4] for y in range(height)]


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

    def __init__(self, renderer, folder, size, scale):
        """SIZE is the screen's in device-independent pixels."""
        self.folder = os.path.join(folder, "expected")
        os.makedirs(self.folder, exist_ok=True)
        width, height = size
        # In the folder, where it keeps its screen's description a moment.
        self.process = subprocess.Popen(
            [renderer, f"{width}x{height}", f"{scale:g}", ".", *map(str, SHOWN_COUNTS)],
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


def shows_number(desktop, folder, what):
    """Whether a screenshot shows the big number, at least a tenth of the
    screen high."""
    shot = Screenshot(desktop.screenshot(folder))
    if len(shot.number_rows()) >= shot.height // 10:
        return True
    print(f"  FAIL: no number drawn {what} (see {shot.path})")
    return False


def type_countdown(desktop, digits):
    """F3, the custom item, its number of seconds into the input box and
    Return, by keys alone: Tab reaches the list, End its last item, Tab
    twice the OK button. False when no input box came."""
    desktop.press(F3)
    time.sleep(0.5)
    for code in (TAB, END, TAB, TAB, RETURN):
        desktop.press(code)
        time.sleep(0.2)
    if not wait_until(lambda: desktop.window_size(INPUT_BOX) is not None):
        print("  FAIL: no input box for the custom time")
        return False
    time.sleep(0.5)
    for code in digits + [RETURN]:
        desktop.press(code)
        time.sleep(0.1)
    return True


def check_about_box(desktop):
    """F5 opens the about box, and Return closes it."""
    desktop.press(F5)
    if not wait_until(lambda: desktop.window_size(ABOUT_BOX) is not None):
        print("  FAIL: F5 opened no about box")
        return 1
    time.sleep(0.5)
    desktop.press(RETURN)
    if not wait_until(lambda: desktop.window_size(ABOUT_BOX) is None):
        print("  FAIL: Return left the about box open")
        return 1
    print("  the about box opens with F5 and closes with Return")
    return 0


def check_countdown(desktop, folder, expected):
    """A countdown of 30 s in full screen: two screenshots a second apart
    show the renderings of two counts one apart, and no part of the closed
    panel over them."""
    desktop.press(F4)
    if not settles(lambda: desktop.window_size() == desktop.full_screen):
        print(f"  FAIL: no full screen for the countdown: {desktop.window_size()}")
        return 1
    if not type_countdown(desktop, COUNTDOWN_DIGITS):
        return 1
    time.sleep(1.5)
    # Asked a second apart, and read afterwards: at scale 2 a screenshot
    # takes the shell half a second, and reading it here a sixth.
    asked = time.monotonic()
    first_path = desktop.screenshot(folder)
    time.sleep(max(0.0, asked + 1 - time.monotonic()))
    second_path = desktop.screenshot(folder)
    first, second = Screenshot(first_path), Screenshot(second_path)
    desktop.press(F2)
    desktop.press(F4)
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


def check_full_screen_presses(desktop, presses, folder):
    """F4 PRESSES times in and out; the number drawn in full screen."""
    entered = left = failures = 0
    bordered = desktop.window_size()
    for press in range(presses):
        desktop.press(F4)
        entered += settles(lambda: desktop.window_size() == desktop.full_screen)
        if press == 0:
            failures += not shows_number(desktop, folder, "in full screen")
        desktop.press(F4)
        left += settles(lambda: desktop.window_size() == bordered)
    print(f"  full screen: {entered} of {presses} presses; bordered again: {left} of {presses}")
    return failures + (entered < presses) + (left < presses)
