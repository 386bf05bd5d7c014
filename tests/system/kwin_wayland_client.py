# SPDX-License-Identifier: MIT
"""The timer's window under KWin on Wayland: the checks of wayland_checks.py,
typed through KWin's fake keyboard by KEYS (tests/system/kwin_keys.c), with the
windows' sizes printed into KWin's LOG by a KWin script and what it draws
shot from the X screen that KWin's windowed output is on (DISPLAY), the
number against renderings made by NUMBER-RENDERING.
Usage: kwin_wayland_client.py PRESSES SHOTS-FOLDER NUMBER-RENDERING KEYS LOG
WIDTHxHEIGHT (run on KWin's session bus, the output that size)."""

import os
import subprocess
import sys
import tempfile

from gi.repository import Gio, GLib
from wayland_checks import (MAIN_WINDOW, ExpectedNumbers, check_about_box, check_countdown,
                            check_full_screen_presses, wait_until)

BUS = Gio.bus_get_sync(Gio.BusType.SESSION)
SCRIPTING = ("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting")
# Lists the windows, each as "MARK WIDTH HEIGHT CAPTION", then "MARK end";
# KWin 5 names the list clientList.
WINDOW_LIST = """const mark = "tambrisk-windows %d";
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
const active = workspace.windowList ? workspace.activeWindow : workspace.activeClient;
for (const window of windows)
    print(mark, window.frameGeometry.width, window.frameGeometry.height, window === active ? 1 : 0, window.caption);
print(mark, "end");
"""


def call(name, path, interface, method, args=None, reply=None):
    return BUS.call_sync(name, path, interface, method, args,
                         GLib.VariantType(reply) if reply else None, 0, 10000, None)


def run_script(path):
    """Whether the loaded script at that object path (KWin 6 puts it in
    one place, KWin 5 in another) has run."""
    try:
        call("org.kde.KWin", path, "org.kde.kwin.Script", "run")
        return True
    except GLib.Error:
        return False


class KWin:
    """KWin as a desktop of wayland_checks.py."""

    def __init__(self, keys, log, full_screen):
        self.keys = subprocess.Popen([keys], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.log, self.read_up_to, self.queries = log, 0, 0
        self.full_screen = full_screen
        self.script_folder = tempfile.TemporaryDirectory()
        self.shots = 0

    def press(self, *codes):
        """The keys once KWin has had them."""
        self.keys.stdin.write(" ".join(map(str, codes)) + "\n")
        self.keys.stdin.flush()
        if self.keys.stdout.readline() != "done\n":
            raise RuntimeError("the fake keyboard has gone")

    def windows(self):
        """(width, height, active, caption) of each window, or None while
        KWin starts."""
        self.queries += 1
        mark = f"tambrisk-windows {self.queries}"
        path = os.path.join(self.script_folder.name, f"{self.queries}.js")
        with open(path, "w", encoding="utf-8") as script:
            script.write(WINDOW_LIST % self.queries)
        try:
            number = call(*SCRIPTING, "loadScript", GLib.Variant("(ss)", (path, mark)), "(i)")[0]
        except GLib.Error:  # KWin is still starting
            return None
        lines = []
        found = (any(run_script(script) for script in (f"/Scripting/Script{number}", f"/{number}"))
                 and wait_until(lambda: self.read_log(mark, lines)))
        call(*SCRIPTING, "unloadScript", GLib.Variant("(s)", (mark,)), "(b)")
        if not found:
            return None
        windows = []
        for line in lines:
            width, height, active, caption = line.split(" ", 3)
            windows.append((int(float(width)), int(float(height)), active == "1", caption))
        return windows

    def read_log(self, mark, lines):
        """Whether the log has the list under that mark, whose lines go
        into LINES."""
        with open(self.log, "rb") as log:
            log.seek(self.read_up_to)
            data = log.read()
        text = data.decode("utf-8", errors="replace")
        prefix = f"js: {mark} "
        for line in text.splitlines():
            if line.startswith(prefix):
                if line == prefix + "end":
                    self.read_up_to += len(data)
                    return True
                lines.append(line[len(prefix):])
        lines.clear()
        return False

    def window_size(self, title=MAIN_WINDOW):
        """The size with KWin's border of the window whose title holds that
        text, or None."""
        for width, height, _, caption in self.windows() or []:
            if title in caption:
                return (width, height)
        return None

    def is_active(self, title=MAIN_WINDOW):
        """Whether KWin has given that window the keyboard: a key sent
        before then, as on a busy machine right after it showed, goes
        nowhere."""
        return any(active and title in caption for _, _, active, caption in self.windows() or [])

    def screenshot(self, folder):
        self.shots += 1
        path = os.path.join(folder, f"shot{self.shots}.png")
        subprocess.run(["import", "-window", "root", path], check=True)
        return path


def main():
    presses, folder, renderer, keys, log = int(sys.argv[1]), *sys.argv[2:6]
    full_screen = tuple(map(int, sys.argv[6].split("x")))
    kwin = KWin(keys, log, full_screen)
    if not wait_until(lambda: kwin.window_size() is not None, 30):
        print("  FAIL: no window under KWin")
        return 1
    if not wait_until(kwin.is_active, 30):
        print("  FAIL: KWin never made the window active")
        return 1
    expected = ExpectedNumbers(renderer, folder, full_screen, 1)
    failures = check_countdown(kwin, folder, expected)
    failures += check_full_screen_presses(kwin, presses, folder)
    failures += check_about_box(kwin)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
