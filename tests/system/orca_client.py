# SPDX-License-Identifier: MIT
# Runs the program under the real Orca and checks what Orca says, as its
# debug log records it, while real keys are typed in. Expects an X display
# with a window manager, the session and AT-SPI buses and a speech server
# (tst_orca.sh). Usage: orca_client.py PROGRAM ORCA LOG
import os
import subprocess
import sys
import time

from gi.repository import Gio, GLib

TIMEOUT = 30
CAPTION = "Tambrisk软件 绿色免费版1.0.11.04 - Harlune出品"
PANEL = "倒计时选项设定"
TIME_UP = "时间到"
SPEECH = " - SPEECH OUTPUT: "

program_path, orca_path, log_path = sys.argv[1:4]
failures = []


def check(condition, message):
    print(("ok: " if condition else "FAIL: ") + message)
    if not condition:
        failures.append(message)


def log_lines():
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            return log.read().splitlines()
    except FileNotFoundError:
        return []


def spoken(since, until=None):
    """What Orca said from line `since` on, with the line numbers."""
    lines = log_lines()[since:until]
    return [(since + i, line.split(SPEECH, 1)[1]) for i, line in enumerate(lines) if SPEECH in line]


def utterance(said):
    """The words of a logged utterance, without the voice settings after them."""
    return said.split("'")[1] if said.count("'") >= 2 else said


def wait_for_speech(since, text, what):
    """The first utterance from `since` on holding `text`, or None after the timeout."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        for number, said in spoken(since):
            if text in said:
                return number, said
        time.sleep(0.1)
    print("no speech for %s; said since: %r" % (what, [said for _, said in spoken(since)]))
    return None


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "150", *names], check=True)


def session_bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION)


def wait_for_accessibility_bus():
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        owned = session_bus().call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                        Gio.DBusCallFlags.NONE, -1).unpack()[0]
        if owned:
            return
        time.sleep(0.1)
    sys.exit("timed out waiting for the AT-SPI bus")


def accessibility_wanted():
    def read(name):
        return session_bus().call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                                       GLib.Variant("(ss)", ("org.a11y.Status", name)), None,
                                       Gio.DBusCallFlags.NONE, -1).unpack()[0]
    return read("IsEnabled") or read("ScreenReaderEnabled")


def start_program():
    """The program as a user starts it: nothing in its environment asks for accessibility."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "AT_SPI_BUS_ADDRESS")}
    env.update(QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy")
    program = subprocess.Popen([program_path], env=env)
    # Its window, mapped and given the focus by the window manager.
    subprocess.run(["xdotool", "search", "--sync", "--pid", str(program.pid), "--name", "Tambrisk"],
                   check=True, capture_output=True, timeout=TIMEOUT)
    return program


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:  # Orca may wait on its speech server
        process.kill()
        process.wait()


def start_orca():
    orca = subprocess.Popen([orca_path, "--replace", "--debug-file=" + log_path],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_for_speech(0, "Screen reader on", "Orca starting"):
        sys.exit("Orca did not start")
    return orca


def program_started_before_orca():
    check(not accessibility_wanted(), "before Orca, the desktop wants no assistive technology")
    program = start_program()
    try:
        orca = start_orca()
        window = wait_for_speech(0, CAPTION + " frame", "the window of a program started before Orca")
        check(window is not None, "a program started before Orca is heard: its window is named %r" % (window,))
        mark = len(log_lines())
        keys("F3")
        found = wait_for_speech(mark, PANEL, "F3 in a program started before Orca")
        check(found is not None, "and F3 names its panel: %r" % (found,))
    finally:
        stop(program)
    return orca


def panel_named_on_f3():
    mark = len(log_lines())
    keys("F3")
    found = wait_for_speech(mark, PANEL, "F3")
    check(found is not None, "F3 names the panel: %r" % (found,))


def return_on_ok_starts_preset():
    # The list, its first preset, the checked sound mode, then OK, each
    # move once Orca has spoken the focus before it: a busy machine may lose
    # keys typed ahead of the focus. A change of the list is not spoken.
    focused = press_and_hear("Tab", "combo box") and keys("Down") is None and \
        press_and_hear("Tab", "radio button") and press_and_hear("Tab", "确定")
    check(focused is not None, "Tab reaches OK: %r" % (focused,))
    mark = len(log_lines())
    keys("Return")
    count = wait_for_label_text(mark, "29")
    check(count is not None, "Return on OK starts the preset: Orca receives the count %r" % (count,))
    review_reads_number_and_clock()
    keys("F2")


def press_and_hear(key, text=None):
    """Presses the key and waits for Orca to speak `text`, or to echo the key."""
    mark = len(log_lines())
    keys(key)
    return wait_for_speech(mark, text or key.lower(), "%s after %s" % (text or "the echo", key))


def wait_for_label_text(since, text):
    """The log line of Orca receiving a label's text change to `text`."""
    event = "object:text-changed:insert for [label | %s]" % text
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        for number, line in enumerate(log_lines()[since:], since):
            if event in line:
                return number, line.split(" - ", 1)[1]
        time.sleep(0.1)
    return None


def custom_countdown_ends_spoken(seconds):
    mark = len(log_lines())
    keys("F3", "Tab", "End", "Tab", "Tab", "Return")
    box = wait_for_speech(mark, "自定义时间", "the input box")
    check(box is not None, "OK on the custom item opens the input box: %r" % (box,))
    typed = len(log_lines())
    subprocess.run(["xdotool", "type", "--delay", "150", str(seconds)], check=True)
    # Orca echoes what is typed: the counts are looked for after the echo.
    wait_for_speech(typed, str(seconds), "the echo of the typed seconds")
    start = len(log_lines())
    keys("Return")
    end = wait_for_speech(start, TIME_UP, "the end")
    check(end is not None, "the end is spoken: %r" % (end,))
    if end is None:
        return
    last_count = wait_for_label_text(start, "0")
    check(last_count is not None and last_count[0] < end[0], "the end follows the last count %r" % (last_count,))
    time.sleep(2)
    said = [text for _, text in spoken(start)]
    check(sum(TIME_UP in text for text in said) == 1, "the end is spoken once")
    counts = [text for text in said if utterance(text).strip() in [str(n) for n in range(seconds + 1)]]
    check(not counts, "the counts are not spoken: %r" % (counts,))


def review_reads_number_and_clock():
    """Flat review's current line (KP_8) and the line above it (KP_7)."""
    def review(key, looks_right, what):
        mark = len(log_lines())
        keys(key)
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            found = [utterance(text) for _, text in spoken(mark) if looks_right(utterance(text))]
            if found:
                return found[0]
            time.sleep(0.1)
        print("no %s on %s; said: %r" % (what, key, [text for _, text in spoken(mark)]))
        return None

    number = review("KP_8", lambda text: text.isdigit() and int(text) < 30, "the number")
    check(number is not None, "flat review reads the number: %r" % (number,))
    clock = review("KP_7", lambda text: text.startswith("0:00:") and len(text) == 7, "the clock line")
    check(clock is not None, "flat review reads the clock line: %r" % (clock,))


def main():
    wait_for_accessibility_bus()
    orca = program_started_before_orca()
    try:
        mark = len(log_lines())
        program = start_program()
        try:
            window = wait_for_speech(mark, CAPTION + " frame", "the window")
            check(window is not None, "the window is named when it takes the focus: %r" % (window,))
            panel_named_on_f3()
            return_on_ok_starts_preset()
            custom_countdown_ends_spoken(3)
            check(program.poll() is None, "the program runs on")
        finally:
            stop(program)
    finally:
        stop(orca)
    print("Orca said:")
    for _, said in spoken(0):
        print("  " + said)


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
