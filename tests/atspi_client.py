# SPDX-License-Identifier: MIT
# Reads the running program as a screen reader does, through AT-SPI, once
# accessibility is asked for after the program started: its tree, then the
# events of a two-second countdown typed in with real keys.
# Expects an X display, a session bus and the AT-SPI bus (tst_atspi.sh).
# Usage: atspi_client.py PROGRAM JOINS
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

TIMEOUT = 30
# When the program joins the AT-SPI bus: "when-asked" or "from-start".
JOINS = sys.argv[2]
CAPTION = "Tambrisk软件 绿色免费版1.0.11.04 - Harlune出品"
HELP = "功能键操作说明：F1开始   F2停止   F3倒计时选项设定    F4全屏切换   F5关于本程序"

failures = []
events = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def wait_until(predicate, what):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        while GLib.MainContext.default().iteration(False):
            pass
        found = predicate()
        if found:
            return found
        time.sleep(0.02)
    print_events()
    sys.exit("timed out waiting for " + what)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def text(node):
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def find(node, role, name=None):
    for child in children(node):
        if child.get_role() == role and (name is None or child.get_name() == name):
            return child
        found = find(child, role, name)
        if found:
            return found
    return None


def has_state(node, state):
    return node is not None and node.get_state_set().contains(state)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def record(event):
    data = event.any_data if event.type.startswith("object:text-changed") else None
    try:
        role, name = event.source.get_role(), event.source.get_name()
    except GLib.Error:  # gone already, as the closed input box's controls are
        role, name = None, None
    events.append((event.type, event.detail1, role, name, data))


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)


def wait_for_accessibility_bus():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    wait_until(lambda: bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                     Gio.DBusCallFlags.NONE, -1).unpack()[0], "the AT-SPI bus")


def enable_accessibility():
    """As a screen reader does when it starts."""
    Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
        None, Gio.DBusCallFlags.NONE, -1)


def check_tree(frame):
    check(frame.get_name() == CAPTION, "the window is a frame named by its caption")
    lines = [c for c in children(frame) if c.get_role() == Atspi.Role.LABEL]
    check([(c.get_name(), text(c)) for c in lines] == [("0:00:00", "0:00:00"), (HELP, HELP)],
          "the clock line and the help line read as labels with their texts")
    display = [c for c in children(frame) if c.get_role() == Atspi.Role.FILLER and has_state(c, Atspi.StateType.SHOWING)]
    check(len(display) == 1, "one shown display area")
    numbers = children(display[0]) if display else []
    check([(c.get_role(), c.get_name(), text(c)) for c in numbers] == [(Atspi.Role.LABEL, "0379", "0379")],
          "the display area holds only the number, without its shadow and hatch")
    return numbers[0] if numbers else sys.exit("no number to read")


def cancel_gives_keyboard_to_window(frame):
    keys("F3")
    wait_until(lambda: has_state(find(frame, Atspi.Role.PUSH_BUTTON, "取消"), Atspi.StateType.SHOWING), "the options panel")
    keys("Tab", "Tab", "Tab", "Tab", "space")
    wait_until(lambda: has_state(frame, Atspi.StateType.FOCUSED), "the window to take the focus back")


def type_countdown(frame, app, seconds):
    keys("F3")
    combo = wait_until(lambda: find(frame, Atspi.Role.COMBO_BOX), "the list")
    wait_until(lambda: has_state(combo, Atspi.StateType.SHOWING), "the options panel")
    relations = [r.get_relation_type() for r in combo.get_relation_set()]
    check(Atspi.RelationType.LABELLED_BY in relations, "the list is labelled by its prompt")
    keys("Tab", "End", "Tab", "Tab", "space")
    dialog = wait_until(lambda: find(app, Atspi.Role.DIALOG, "自定义时间"), "the input box")
    field = wait_until(lambda: find(dialog, Atspi.Role.TEXT), "the input field")
    check(field.get_name() == "倒计时多少秒？", "the input field is named by its prompt")
    subprocess.run(["xdotool", "type", str(seconds)], check=True)
    keys("Return")


def main():
    wait_for_accessibility_bus()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy")
    for wish in ("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        env.pop(wish, None)
    program = subprocess.Popen([sys.argv[1]], env=env)
    try:
        # Started while no assistive technology is wanted, the program joins
        # the bus once a screen reader asks for it; built to be always on,
        # it is there from the start.
        window = wait_until(lambda: subprocess.run(["xdotool", "search", "--pid", str(program.pid)],
                                                   capture_output=True, text=True).stdout.split(), "its X window")
        if JOINS == "from-start":
            wait_until(lambda: application(program.pid), "the program on the AT-SPI bus unasked")
        else:
            # Nothing to wait for: time enough for a program that joins
            # unasked to show on the bus.
            time.sleep(2)
            check(application(program.pid) is None, "the program stays off the bus while nobody asks for it")
        enable_accessibility()
        app = wait_until(lambda: application(program.pid), "the program on the AT-SPI bus")
        frame = wait_until(lambda: find(app, Atspi.Role.FRAME), "the window")
        number = check_tree(frame)
        subprocess.run(["xdotool", "windowfocus", "--sync", window[-1]], check=True)
        wait_until(lambda: has_state(frame, Atspi.StateType.ACTIVE), "the window to be active")

        listener = Atspi.EventListener.new(record)
        for kind in ("object:text-changed", "object:state-changed:showing"):
            listener.register(kind)
        cancel_gives_keyboard_to_window(frame)
        type_countdown(frame, app, 2)
        # The panel's notification comes first; only the end's ends the wait.
        wait_until(lambda: any(time_up_shown(e) for e in events), "the notification at the end")
        check_events()
        check((number.get_name(), text(number)) == ("0", "0"), "the number reads the count it shows")
        check(program.poll() is None, "the program runs on")
    finally:
        program.terminate()
        program.wait()


def print_events():
    for event in events:
        kind, detail, role, name, data = event
        role_name = Atspi.role_get_name(role) if role is not None else None
        print("event: %s %d on %s %r %r" % (kind, detail, role_name, name, data))


def time_up_shown(event):
    return event[:4] == ("object:state-changed:showing", 1, Atspi.Role.NOTIFICATION, "时间到")


def check_events():
    print_events()
    inserted = [e[4] for e in events if e[0] == "object:text-changed:insert" and e[2] == Atspi.Role.LABEL]
    numbers = [data for data in inserted if data.lstrip("-").isdigit()]
    clock = [data for data in inserted if not data.lstrip("-").isdigit()]
    check(numbers == ["2", "1", "0"], "every Tick's number is announced: %r" % numbers)
    check(len(clock) == 3, "every Tick's clock line is announced: %r" % clock)
    shown = [e for e in events if e[0] == "object:state-changed:showing" and e[2] == Atspi.Role.NOTIFICATION and e[1] == 1]
    panels = [e for e in shown if e[3] == "倒计时选项设定"]
    check(len(panels) == 2, "each F3 shows a notification naming the panel: %d" % len(panels))
    alerts = [e for e in shown if e not in panels]
    check(len(alerts) == 1 and time_up_shown(alerts[0]), "one notification more, saying the time is up")
    zeros = [i for i, e in enumerate(events) if e[0] == "object:text-changed:insert" and e[4] == "0"]
    check(bool(alerts and zeros) and events.index(alerts[0]) > zeros[-1], "the end's notification follows the last count")


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
