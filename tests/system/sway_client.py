# SPDX-License-Identifier: MIT
"""The timer's window under sway on its headless backend, by keys alone:
the about box and the custom input box over the bordered window and over
the window in full screen (each must get the keyboard: Return closes the
about box, typed digits start a countdown), the countdown seen counting in
sway's screenshots, and F4 in and back out. Keys go through wtype (a
long-running one keeps the seat's keyboard), the window tree comes from
swaymsg, screenshots from grim.
Usage: sway_client.py SHOTS-FOLDER (as sway's user, in its environment)."""

import json
import os
import subprocess
import sys
import time

from waiting import settles, wait_until

MAIN_TITLE = "Tambrisk软件 绿色免费版1.0.11.04 - Harlune出品"
ERROR_TITLE = "Tambrisk软件 绿色免费版1.0.11.04"
ABOUT_TITLE, INPUT_TITLE = "关于本程序", "自定义时间"
YELLOW = b"\xff\xff\x00"
# How long sway and the window may take over each step.
STEP_SECONDS = 10.0


def keys(*names):
    for name in names:
        subprocess.run(["wtype", "-k", name], check=True)
        time.sleep(0.2)


def windows():
    """The views in sway's tree, by title: (focused, full-screen mode, rectangle)."""
    found = {}

    def walk(node):
        if node.get("type") in ("con", "floating_con") and node.get("name"):
            found.setdefault(node["name"], []).append(
                (node["focused"], node.get("fullscreen_mode"), node["rect"]))
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            walk(child)

    walk(json.loads(subprocess.run(["swaymsg", "-t", "get_tree"], check=True, capture_output=True).stdout))
    return found


def focused(title):
    return any(view[0] for view in windows().get(title, []))


def full_screen_mode():
    views = windows().get(MAIN_TITLE)
    return views[0][1] if views else None


def has_yellow(row):
    """Whether a row of pixels, three bytes each, holds a yellow one."""
    at = row.find(YELLOW)
    while at >= 0 and at % 3:
        at = row.find(YELLOW, at + 1)
    return at >= 0


class Screenshot:
    """A PPM of the whole output, row by row."""

    count = 0

    def __init__(self, folder, name):
        Screenshot.count += 1
        self.name = f"{Screenshot.count:02}-{name.replace(' ', '-')}.ppm"
        self.path = os.path.join(folder, self.name)
        subprocess.run(["grim", "-t", "ppm", self.path], check=True)
        with open(self.path, "rb") as image:
            magic, width, height, _ = image.readline(), *map(int, image.readline().split()), image.readline()
            pixels = image.read()
        self.width, self.height = width, height
        self.rows = [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]

    def number_rows(self):
        """The tallest band of rows with the number's yellow (the key help
        below is yellow too, but a few rows high)."""
        best, start = range(0), None
        for y, row in enumerate(self.rows + [b""]):
            if has_yellow(row):
                start = y if start is None else start
            elif start is not None:
                best = max(best, range(start, y), key=len)
                start = None
        return best


def box_has_keyboard(folder, title, what, mode):
    """Whether the box opens and gets the keyboard, with a screenshot of it."""
    if not wait_until(lambda: title in windows(), STEP_SECONDS):
        print(f"  FAIL: no {what} opened ({mode})")
        return False
    has_keyboard = settles(lambda: focused(title), STEP_SECONDS)
    shot = Screenshot(folder, f"{what}-{mode}")
    if not has_keyboard:
        print(f"  FAIL: the {what} has no keyboard ({mode}; see {shot.name})")
    return has_keyboard


def check_about_box(folder, mode):
    keys("F5")
    if not box_has_keyboard(folder, ABOUT_TITLE, "about box", mode):
        return 1
    keys("Return")
    if not wait_until(lambda: ABOUT_TITLE not in windows() and focused(MAIN_TITLE), STEP_SECONDS):
        print(f"  FAIL: Return left the about box open or the window without the keyboard ({mode})")
        return 1
    print(f"  about box ({mode}): had the keyboard, Return closed it")
    return 0


def check_countdown(folder, mode):
    """F3, the custom item by Tab and End, OK; 30 typed into the input box
    and Return: the countdown then counts."""
    keys("F3", "Tab", "End", "Tab", "Tab", "Return")
    if not box_has_keyboard(folder, INPUT_TITLE, "input box", mode):
        return 1
    subprocess.run(["wtype", "30"], check=True)
    time.sleep(0.3)
    Screenshot(folder, f"digits-{mode}")
    keys("Return")
    if not wait_until(lambda: INPUT_TITLE not in windows(), STEP_SECONDS):
        print(f"  FAIL: Return left the input box open ({mode})")
        return 1
    # Two counts a second and more apart differ in the number's pixels.
    time.sleep(1.5)
    first = Screenshot(folder, f"count-{mode}")
    time.sleep(1.2)
    second = Screenshot(folder, f"count-{mode}")
    keys("F2")
    failures = 0
    if ERROR_TITLE in windows():
        print(f"  FAIL: the typed digits did not reach the input box: an error box ({mode})")
        failures += 1
    rows = first.number_rows(), second.number_rows()
    if min(map(len, rows)) < first.height // 10:
        print(f"  FAIL: no number drawn during the countdown ({mode}; see {first.name}, {second.name})")
        failures += 1
    elif [first.rows[y] for y in rows[0]] == [second.rows[y] for y in rows[0]]:
        print(f"  FAIL: the number did not change in a second ({mode}; see {first.name}, {second.name})")
        failures += 1
    else:
        print(f"  input box ({mode}): had the keyboard, took 30, and the countdown counts")
    return failures


def check_full_screen(enter):
    keys("F4")
    want = 1 if enter else 0
    if settles(lambda: full_screen_mode() == want, STEP_SECONDS):
        print(f"  F4: {'full screen' if enter else 'bordered again'}")
        return 0
    print(f"  FAIL: F4 gave full-screen mode {full_screen_mode()}, not {want}")
    return 1


def main():
    folder = sys.argv[1]
    if not wait_until(lambda: focused(MAIN_TITLE), 30):
        print(f"  FAIL: no focused window under sway: {windows()}")
        return 1
    # Each wtype is a virtual keyboard of its own, and the window takes its
    # keymap with the first key: on a busy machine that key can be lost, so
    # the first one is a Shift that does nothing.
    keys("Shift_L")
    failures = check_about_box(folder, "bordered") + check_countdown(folder, "bordered")
    failures += check_full_screen(True)
    failures += check_about_box(folder, "full screen") + check_countdown(folder, "full screen")
    failures += check_full_screen(False)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
