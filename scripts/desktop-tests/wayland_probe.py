#!/usr/bin/env python3
"""Checks for the Wayland test.

wayland_probe.py shot PNG      - the compositor's screenshot shows the editor's window:
                                 a large white text area on the shell's grey desktop
wayland_probe.py text TEXTFILE - the editor on the accessibility bus shows the document
                                 (UTF-8 in TEXTFILE), read as a screen reader would
wayland_probe.py exit          - chooses the File menu's exit item as a screen reader's
                                 user would; the editor ends by itself
"""
import struct
import sys
import time
import zlib

TIMEOUT = 20


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def png_rows(path):
    """The rows of an 8-bit RGB or RGBA PNG, as bytes per row."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("not a PNG")
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if depth != 8 or colour not in (2, 6):
        fail("unexpected PNG format %d/%d" % (depth, colour))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def shot(path):
    width, height, channels, rows = png_rows(path)
    white = 0
    for row in rows[::4]:
        for x in range(0, width * channels, channels * 4):
            if row[x] > 245 and row[x + 1] > 245 and row[x + 2] > 245:
                white += 1
    share = white / ((height // 4 + 1) * (width // 4 + 1))
    print("screenshot %dx%d, %.0f%% white" % (width, height, share * 100))
    if share < 0.2:
        fail("no editor window in the screenshot")


def accessible():
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    return Atspi


def descendants(node, depth=0):
    if node is None or depth > 12:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from descendants(node.get_child_at_index(i), depth + 1)


def editor_app(Atspi):
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "ruvo":
                return app
        time.sleep(0.2)
    fail("the editor is not on the accessibility bus")


def text(path):
    Atspi = accessible()
    with open(path, encoding="utf-8") as f:
        expected = f.read()
    app = editor_app(Atspi)
    views = [n for n in descendants(app) if n.get_role() == Atspi.Role.TEXT]
    if not views or views[0].get_text(0, -1) != expected:
        fail("the document is not shown")
    print("the document reads %r" % expected)


def exit_editor():
    Atspi = accessible()
    app = editor_app(Atspi)
    items = [n for n in descendants(app) if n.get_role() == Atspi.Role.MENU_ITEM and n.get_name().startswith("終了")]
    if not items:
        fail("no exit item in the menus")
    print("choosing %r" % items[0].get_name())
    items[0].do_action(0)


if __name__ == "__main__":
    mode = sys.argv[1]
    if mode == "shot":
        shot(sys.argv[2])
    elif mode == "text":
        text(sys.argv[2])
    elif mode == "exit":
        exit_editor()
    else:
        fail("unknown mode " + mode)
