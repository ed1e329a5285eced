#!/usr/bin/env python3
"""Reads a running editor through the desktop's accessibility bus, as a screen
reader does, and works it with the X server's keyboard (xdotool).

atspi_probe.py EXPECTED_TEXT_FILE
  EXPECTED_TEXT_FILE: the open document's text in UTF-8, lines ended by '\\n'.
Exits 0 when every check passed; prints what it read.
"""
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

TIMEOUT = 20
# The line and word walks a reader uses are the older calls, which the toolkit's bridge serves.
warnings.filterwarnings("ignore", category=DeprecationWarning)


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def wait_for(what, test, seconds=TIMEOUT):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        pump(0.1)
    fail("timed out waiting for " + what)


def pump(seconds):
    # Lets events from the bus arrive while waiting.
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def descendants(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        yield from descendants(child, depth + 1)


def editor_app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "ruvo":
            return app
    return None


def find_role(app, role):
    return [n for n in descendants(app) if n.get_role() == role]


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True, timeout=TIMEOUT)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        expected = f.read()
    app = wait_for("the editor on the accessibility bus", editor_app)
    view = wait_for("the text view", lambda: next(iter(find_role(editor_app(), Atspi.Role.TEXT)), None))
    print("view: role %s, name %r" % (view.get_role_name(), view.get_name()))
    if view.get_name() != "本文":
        fail("the view's name is %r" % view.get_name())
    text = view.get_text(0, -1)
    print("text: %r" % text)
    if text != expected:
        fail("the text read is not the document's")
    if view.get_character_count() != len(expected):
        fail("character count %d" % view.get_character_count())

    # Lines as a reader walks them.
    second = expected.index("\n") + 1
    line = view.get_text_at_offset(second + 1, Atspi.TextBoundaryType.LINE_START)
    print("line at %d: %r [%d, %d)" % (second + 1, line.content, line.start_offset, line.end_offset))
    if line.content.rstrip("\n") != expected[second:].split("\n")[0] or line.start_offset != second:
        fail("the second line is not read as a line")

    words_at = expected.index(" of ") + 2
    word = view.get_text_at_offset(words_at, Atspi.TextBoundaryType.WORD_START)
    print("word at %d: %r" % (words_at, word.content))
    if word.content.strip() != "of":
        fail("words are not read as words")

    # Where characters are on the screen: side by side on the first row.
    first = view.get_character_extents(0, Atspi.CoordType.SCREEN)
    next_cell = view.get_character_extents(1, Atspi.CoordType.SCREEN)
    below = view.get_character_extents(second, Atspi.CoordType.SCREEN)
    print("cells: %s %s %s" % ((first.x, first.y, first.width, first.height),
                                (next_cell.x, next_cell.y), (below.x, below.y)))
    if first.width <= 0 or first.height <= 0 or next_cell.x < first.x + first.width or below.y <= first.y:
        fail("character cells are not where the characters are")
    at_point = view.get_offset_at_point(next_cell.x + 2, next_cell.y + 2, Atspi.CoordType.SCREEN)
    if at_point != 1:
        fail("the character at the second cell is %d" % at_point)

    # The bars and their parts.
    buttons = [b.get_name() for t in find_role(app, Atspi.Role.TOOL_BAR) for b in descendants(t)
               if b.get_role() == Atspi.Role.PUSH_BUTTON]
    print("tool bar buttons: %s" % buttons)
    if "開く" not in buttons or "保存" not in buttons:
        fail("the tool bar buttons have no names")
    bars = find_role(app, Atspi.Role.STATUS_BAR)
    if not bars or bars[0].get_name() != "ステータス バー":
        fail("no status bar by its name")

    # Caret moves and text changes are announced.
    heard = []
    listener = Atspi.EventListener.new(lambda event: heard.append((event.type, event.detail1, event.any_data)))
    listener.register("object:text-caret-moved")
    listener.register("object:text-changed:insert")

    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "ruvo", "windowfocus", "--sync"],
                   check=True, timeout=TIMEOUT, stdout=subprocess.DEVNULL)
    if view.get_caret_offset() != 0:
        fail("the caret starts at %d" % view.get_caret_offset())
    key("Right", "Right", "Right")
    wait_for("the caret at 3", lambda: view.get_caret_offset() == 3)
    print("caret after three moves right: %d" % view.get_caret_offset())
    key("shift+Right", "shift+Right")
    wait_for("a selection", lambda: view.get_n_selections() == 1 and view.get_selection(0).end_offset == 5)
    selection = view.get_selection(0)
    selected = view.get_text(selection.start_offset, selection.end_offset)
    print("selection [%d, %d): %r" % (selection.start_offset, selection.end_offset, selected))
    if (selection.start_offset, selected) != (3, expected[3:5]):
        fail("the selection read is not the one made")
    key("Down", "End")
    end_of_second = len(expected.split("\n")[1]) + second
    wait_for("the caret at the second line's end", lambda: view.get_caret_offset() == end_of_second)
    subprocess.run(["xdotool", "type", "--delay", "30", "z"], check=True, timeout=TIMEOUT)
    wait_for("the typed text", lambda: view.get_text(0, -1) == expected[:end_of_second] + "z" + expected[end_of_second:])
    wait_for("the announcements", lambda: any(t.startswith("object:text-changed:insert") for t, _, _ in heard))
    print("heard: %s" % [(t, d) for t, d, _ in heard])
    if not any(t == "object:text-caret-moved" and d == 3 for t, d, _ in heard):
        fail("the caret move to 3 was not announced")
    inserted = [(d, data) for t, d, data in heard if t.startswith("object:text-changed:insert")]
    if (end_of_second, "z") not in inserted:
        fail("the typed character was not announced: %s" % inserted)
    # A reader may put the caret itself.
    view.set_caret_offset(2)
    wait_for("the caret put by the reader", lambda: view.get_caret_offset() == 2)
    print("caret put by the reader: %d" % view.get_caret_offset())
    print("all accessibility checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
