#!/usr/bin/env python3
"""Reads and writes the desktop's recent files list with the desktop's own library
(the bookmark file functions of GLib, which file choosers use), for the recent
files test.

xbel_probe.py seed LIST FILE   - writes LIST as another program would, with FILE used
                                 by another program and one more file beside it
xbel_probe.py check LIST FILE  - LIST names FILE as text/plain used by ruvo, and still
                                 holds what the other program wrote
"""
import ctypes
import sys

glib = ctypes.CDLL("libglib-2.0.so.0")
glib.g_bookmark_file_new.restype = ctypes.c_void_p
glib.g_filename_to_uri.restype = ctypes.c_void_p
glib.g_bookmark_file_get_mime_type.restype = ctypes.c_void_p
for name in ("load_from_file", "to_file", "has_item", "has_application", "get_application_info"):
    getattr(glib, "g_bookmark_file_" + name).restype = ctypes.c_int
glib.g_free.argtypes = [ctypes.c_void_p]

OTHER = "/nowhere/picture.png"


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def uri_of(path):
    pointer = glib.g_filename_to_uri(path.encode(), None, None)
    text = ctypes.string_at(pointer).decode()
    glib.g_free(pointer)
    return text


def main():
    mode, path, file = sys.argv[1], sys.argv[2].encode(), sys.argv[3]
    uri, other = uri_of(file).encode(), uri_of(OTHER).encode()
    bookmarks = ctypes.c_void_p(glib.g_bookmark_file_new())
    if mode == "seed":
        glib.g_bookmark_file_add_application(bookmarks, other, b"viewer", b"viewer %u")
        glib.g_bookmark_file_set_mime_type(bookmarks, other, b"image/png")
        glib.g_bookmark_file_add_application(bookmarks, uri, b"writer", b"writer %u")
        glib.g_bookmark_file_set_mime_type(bookmarks, uri, b"text/plain")
        if not glib.g_bookmark_file_to_file(bookmarks, path, None):
            fail("cannot write the list")
        return 0
    if not glib.g_bookmark_file_load_from_file(bookmarks, path, None):
        fail("the list does not load")
    if not glib.g_bookmark_file_has_item(bookmarks, uri):
        fail("%s is not listed" % uri.decode())
    pointer = glib.g_bookmark_file_get_mime_type(bookmarks, uri, None)
    mime = ctypes.string_at(pointer).decode() if pointer else ""
    if pointer:
        glib.g_free(pointer)
    if mime != "text/plain":
        fail("the type is %r" % mime)
    for program in (b"ruvo", b"writer"):
        if not glib.g_bookmark_file_has_application(bookmarks, uri, program, None):
            fail("%s is not among the programs that used it" % program.decode())
    exec_line = ctypes.c_void_p()
    count = ctypes.c_uint()
    stamp = ctypes.c_long()
    if not glib.g_bookmark_file_get_application_info(bookmarks, uri, b"ruvo", ctypes.byref(exec_line),
                                                     ctypes.byref(count), ctypes.byref(stamp), None):
        fail("no use by ruvo recorded")
    command = ctypes.string_at(exec_line).decode()
    glib.g_free(exec_line)
    if not glib.g_bookmark_file_has_application(bookmarks, other, b"viewer", None):
        fail("the other program's entry is gone")
    print("listed %s as %s, used by ruvo (%r, %d times) and by the other program" % (uri.decode(), mime, command,
                                                                                    count.value))
    return 0


if __name__ == "__main__":
    sys.exit(main())
