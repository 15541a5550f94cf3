#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens on the AT-SPI bus the way a screen reader does and reports, one
JSON object a line on standard output, what it hears and finds.

It registers for the events a screen reader registers for, so that the
program under test sends them, and runs libatspi's own main loop, so that
names are cached as in a screen reader and a name that goes stale shows.

  atspi_listener.py [--deadline SECONDS]

Lines out:
  {"ready": true}                         once every listener is registered
  {"type": ..., "detail1": n, "role": ..., "name": ...}   for each event,
      with the role and name read from the source when the event arrives
  {"reply": "tree", "app": NAME, "found": bool, "windows": [...]}
      for the command "tree NAME" read on standard input: each window with
      its children and theirs, as role, name, index and parent's role

It ends at the end of its input, or after the deadline (status 3).
"""

import argparse
import json
import os
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# What Orca 43 listens to that bears on presenting a result: focus, names,
# text, showing objects, windows and the tree.
EVENTS = [
    "focus:",
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:text-changed:insert",
    "object:text-changed:delete",
    "object:children-changed:add",
    "object:children-changed:remove",
    "window:activate",
]


def say(message):
    print(json.dumps(message, ensure_ascii=False), flush=True)


def describe(accessible):
    return {"role": accessible.get_role_name(), "name": accessible.get_name()}


def on_event(event):
    report = {"type": event.type, "detail1": event.detail1}
    try:
        report.update(describe(event.source))
    except GLib.Error as error:
        report["error"] = error.message
    say(report)


def child_of(parent, index):
    child = parent.get_child_at_index(index)
    about = describe(child)
    about["index"] = child.get_index_in_parent()
    up = child.get_parent()
    about["parent_role"] = up.get_role_name() if up else None
    return child, about


def tree(app_name):
    """The named application's windows, each with its children and theirs."""
    reply = {"reply": "tree", "app": app_name, "found": False, "windows": []}
    desktop = Atspi.get_desktop(0)
    for a in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(a)
        if app is None or app.get_name() != app_name:
            continue
        reply["found"] = True
        for w in range(app.get_child_count()):
            window = app.get_child_at_index(w)
            entry = describe(window)
            entry["children"] = []
            for c in range(window.get_child_count()):
                child, about = child_of(window, c)
                about["children"] = [child_of(child, g)[1] for g in range(child.get_child_count())]
                entry["children"].append(about)
            reply["windows"].append(entry)
    return reply


def command(line):
    words = line.split(maxsplit=1)
    if len(words) == 2 and words[0] == "tree":
        app_name = words[1].strip()
        try:
            say(tree(app_name))
        except GLib.Error as error:
            say({"reply": "tree", "app": app_name, "found": False, "error": error.message})
    else:
        say({"reply": "unknown", "line": line.strip()})


pending = bytearray()


def on_input(fd, condition):
    chunk = os.read(fd, 4096) if condition & GLib.IO_IN else b""
    if not chunk:
        Atspi.event_quit()
        return False
    pending.extend(chunk)
    while b"\n" in pending:
        line, _, rest = bytes(pending).partition(b"\n")
        pending[:] = rest
        command(line.decode("utf-8"))
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--deadline", type=int, default=60)
    args = parser.parse_args()
    sys.stdout.reconfigure(encoding="utf-8")

    Atspi.init()
    listener = Atspi.EventListener.new(on_event)
    for event_type in EVENTS:
        listener.register(event_type)

    status = {"code": 0}

    def overdue():
        say({"deadline": args.deadline})
        status["code"] = 3
        Atspi.event_quit()
        return False

    GLib.timeout_add_seconds(args.deadline, overdue)
    GLib.io_add_watch(sys.stdin.fileno(), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP | GLib.IO_ERR, on_input)
    say({"ready": True})
    Atspi.event_main()
    return status["code"]


if __name__ == "__main__":
    sys.exit(main())
