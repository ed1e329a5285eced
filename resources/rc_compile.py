#!/usr/bin/env python3
"""Compiles the program's resource script into C++ tables.

Reads a resource script (UTF-8) in the usual statement forms -- MENU, ACCELERATORS,
STRINGTABLE, DIALOG/DIALOGEX and ICON -- together with the headers it includes, and
writes one C++ source that defines the tables and lookups declared in
platform/core/resource_tables.h. Every text is converted to CP932; a text that has no
CP932 form, an unknown name or a malformed statement fails the build with the file
and line.

    rc_compile.py SCRIPT -o OUTPUT.cpp [--depfile OUTPUT.d]
"""

import argparse
import os
import re
import struct
import sys

# Constants that the platform headers would give a native resource build. The values
# are those of the Windows interface.
BUILTIN_NAMES = {
    # window styles
    "WS_OVERLAPPED": 0x00000000, "WS_POPUP": 0x80000000, "WS_CHILD": 0x40000000,
    "WS_MINIMIZE": 0x20000000, "WS_VISIBLE": 0x10000000, "WS_DISABLED": 0x08000000,
    "WS_CLIPSIBLINGS": 0x04000000, "WS_CLIPCHILDREN": 0x02000000,
    "WS_MAXIMIZE": 0x01000000, "WS_CAPTION": 0x00C00000, "WS_BORDER": 0x00800000,
    "WS_DLGFRAME": 0x00400000, "WS_VSCROLL": 0x00200000, "WS_HSCROLL": 0x00100000,
    "WS_SYSMENU": 0x00080000, "WS_THICKFRAME": 0x00040000, "WS_GROUP": 0x00020000,
    "WS_TABSTOP": 0x00010000, "WS_MINIMIZEBOX": 0x00020000, "WS_MAXIMIZEBOX": 0x00010000,
    # extended window styles
    "WS_EX_DLGMODALFRAME": 0x1, "WS_EX_TOPMOST": 0x8, "WS_EX_ACCEPTFILES": 0x10,
    "WS_EX_TRANSPARENT": 0x20, "WS_EX_TOOLWINDOW": 0x80, "WS_EX_WINDOWEDGE": 0x100,
    "WS_EX_CLIENTEDGE": 0x200, "WS_EX_CONTEXTHELP": 0x400, "WS_EX_RIGHT": 0x1000,
    "WS_EX_CONTROLPARENT": 0x10000, "WS_EX_STATICEDGE": 0x20000,
    # dialog styles
    "DS_ABSALIGN": 0x1, "DS_SYSMODAL": 0x2, "DS_3DLOOK": 0x4, "DS_FIXEDSYS": 0x8,
    "DS_NOFAILCREATE": 0x10, "DS_LOCALEDIT": 0x20, "DS_SETFONT": 0x40,
    "DS_MODALFRAME": 0x80, "DS_NOIDLEMSG": 0x100, "DS_SETFOREGROUND": 0x200,
    "DS_CONTROL": 0x400, "DS_CENTER": 0x800, "DS_CENTERMOUSE": 0x1000,
    "DS_CONTEXTHELP": 0x2000, "DS_SHELLFONT": 0x48,
    # button styles
    "BS_PUSHBUTTON": 0x0, "BS_DEFPUSHBUTTON": 0x1, "BS_CHECKBOX": 0x2,
    "BS_AUTOCHECKBOX": 0x3, "BS_RADIOBUTTON": 0x4, "BS_3STATE": 0x5,
    "BS_AUTO3STATE": 0x6, "BS_GROUPBOX": 0x7, "BS_AUTORADIOBUTTON": 0x9,
    "BS_LEFTTEXT": 0x20, "BS_ICON": 0x40, "BS_LEFT": 0x100, "BS_RIGHT": 0x200,
    "BS_CENTER": 0x300, "BS_MULTILINE": 0x2000, "BS_NOTIFY": 0x4000, "BS_FLAT": 0x8000,
    # edit styles
    "ES_LEFT": 0x0, "ES_CENTER": 0x1, "ES_RIGHT": 0x2, "ES_MULTILINE": 0x4,
    "ES_UPPERCASE": 0x8, "ES_LOWERCASE": 0x10, "ES_PASSWORD": 0x20,
    "ES_AUTOVSCROLL": 0x40, "ES_AUTOHSCROLL": 0x80, "ES_NOHIDESEL": 0x100,
    "ES_READONLY": 0x800, "ES_WANTRETURN": 0x1000, "ES_NUMBER": 0x2000,
    # static styles
    "SS_LEFT": 0x0, "SS_CENTER": 0x1, "SS_RIGHT": 0x2, "SS_ICON": 0x3,
    "SS_LEFTNOWORDWRAP": 0xC, "SS_NOPREFIX": 0x80, "SS_NOTIFY": 0x100,
    "SS_CENTERIMAGE": 0x200, "SS_SUNKEN": 0x1000,
    # up-down control styles
    "UDS_WRAP": 0x1, "UDS_SETBUDDYINT": 0x2, "UDS_ALIGNRIGHT": 0x4,
    "UDS_ALIGNLEFT": 0x8, "UDS_AUTOBUDDY": 0x10, "UDS_ARROWKEYS": 0x20,
    "UDS_HORZ": 0x40, "UDS_NOTHOUSANDS": 0x80, "UDS_HOTTRACK": 0x100,
    # dialog result ids
    "IDOK": 1, "IDCANCEL": 2, "IDABORT": 3, "IDRETRY": 4, "IDIGNORE": 5, "IDYES": 6,
    "IDNO": 7,
    # virtual keys
    "VK_BACK": 0x08, "VK_TAB": 0x09, "VK_RETURN": 0x0D, "VK_PAUSE": 0x13,
    "VK_ESCAPE": 0x1B, "VK_SPACE": 0x20, "VK_PRIOR": 0x21, "VK_NEXT": 0x22,
    "VK_END": 0x23, "VK_HOME": 0x24, "VK_LEFT": 0x25, "VK_UP": 0x26, "VK_RIGHT": 0x27,
    "VK_DOWN": 0x28, "VK_INSERT": 0x2D, "VK_DELETE": 0x2E,
    **{"VK_F%d" % n: 0x6F + n for n in range(1, 25)},
    # languages
    "LANG_NEUTRAL": 0x00, "LANG_ENGLISH": 0x09, "LANG_JAPANESE": 0x11,
    "SUBLANG_NEUTRAL": 0x00, "SUBLANG_DEFAULT": 0x01,
}

# Menu item flags as the menu tables store them
MF_GRAYED = 0x1
MF_DISABLED = 0x2
MF_CHECKED = 0x8
MF_POPUP = 0x10
MF_MENUBARBREAK = 0x20
MF_MENUBREAK = 0x40
MF_SEPARATOR = 0x800
MF_HELP = 0x4000
MENU_OPTIONS = {
    "CHECKED": MF_CHECKED, "GRAYED": MF_GRAYED, "INACTIVE": MF_DISABLED,
    "MENUBARBREAK": MF_MENUBARBREAK, "MENUBREAK": MF_MENUBREAK, "HELP": MF_HELP,
}

# Accelerator flags
FVIRTKEY = 0x01
FNOINVERT = 0x02
FSHIFT = 0x04
FCONTROL = 0x08
FALT = 0x10

# Memory options that older scripts write after a resource type; they mean nothing here.
MEMORY_OPTIONS = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD",
                  "LOADONCALL", "SHARED", "NONSHARED"}

WS_CHILD = BUILTIN_NAMES["WS_CHILD"]
WS_VISIBLE = BUILTIN_NAMES["WS_VISIBLE"]
WS_TABSTOP = BUILTIN_NAMES["WS_TABSTOP"]
WS_GROUP = BUILTIN_NAMES["WS_GROUP"]
WS_BORDER = BUILTIN_NAMES["WS_BORDER"]

# Control keywords: (window class, default style beyond WS_CHILD | WS_VISIBLE, has text)
CONTROL_KEYWORDS = {
    "LTEXT": ("STATIC", 0x0 | WS_GROUP, True),
    "CTEXT": ("STATIC", 0x1 | WS_GROUP, True),
    "RTEXT": ("STATIC", 0x2 | WS_GROUP, True),
    "EDITTEXT": ("EDIT", 0x0 | WS_BORDER | WS_TABSTOP, False),
    "PUSHBUTTON": ("BUTTON", 0x0 | WS_TABSTOP, True),
    "DEFPUSHBUTTON": ("BUTTON", 0x1 | WS_TABSTOP, True),
    "CHECKBOX": ("BUTTON", 0x2 | WS_TABSTOP, True),
    "AUTOCHECKBOX": ("BUTTON", 0x3 | WS_TABSTOP, True),
    "GROUPBOX": ("BUTTON", 0x7, True),
}
SS_ICON = 0x3
PREDEFINED_CLASSES = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"}

# A dialog without a STYLE statement
DEFAULT_DIALOG_STYLE = 0x80000000 | 0x00800000 | 0x00080000  # WS_POPUP|WS_BORDER|WS_SYSMENU
WS_CAPTION = BUILTIN_NAMES["WS_CAPTION"]
DS_SETFONT = BUILTIN_NAMES["DS_SETFONT"]


class RcError(Exception):
    def __init__(self, where, message):
        super().__init__(message)
        self.where = where
        self.message = message

    def __str__(self):
        return "%s: error: %s" % (self.where, self.message)


class Token:
    __slots__ = ("kind", "value", "where")

    def __init__(self, kind, value, where):
        self.kind = kind  # "name", "num", "str", "punct"
        self.value = value
        self.where = where

    def __repr__(self):
        return "%s(%r)" % (self.kind, self.value)


TOKEN_RE = re.compile(r"""
    (?P<space>[ \t\r\f\v]+)
  | (?P<num>0[xX][0-9A-Fa-f]+[uUlL]*|[0-9]+[uUlL]*)
  | (?P<name>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<str>L?")
  | (?P<punct>[,|&+\-~(){}])
""", re.VERBOSE)

ESCAPES = {"t": "\t", "n": "\n", "r": "\r", "a": "\x08", "\\": "\\", '"': '"'}


def read_string(line, pos, where):
    """Reads a quoted text starting just after its opening quote; returns (text, end)."""
    out = []
    while True:
        if pos >= len(line):
            raise RcError(where, "unterminated string")
        c = line[pos]
        if c == '"':
            if pos + 1 < len(line) and line[pos + 1] == '"':
                out.append('"')
                pos += 2
                continue
            return "".join(out), pos + 1
        if c == "\\":
            if pos + 1 >= len(line):
                raise RcError(where, "unterminated string")
            e = line[pos + 1]
            if e in ESCAPES:
                out.append(ESCAPES[e])
                pos += 2
            elif e in "xX":
                m = re.match(r"[0-9A-Fa-f]{1,4}", line[pos + 2:])
                if not m:
                    raise RcError(where, "\\x without hexadecimal digits")
                out.append(chr(int(m.group(0), 16)))
                pos += 2 + m.end(0)
            elif e in "01234567":
                m = re.match(r"[0-7]{1,3}", line[pos + 1:])
                out.append(chr(int(m.group(0), 8)))
                pos += 1 + m.end(0)
            else:
                raise RcError(where, "unknown escape \\%s" % e)
            continue
        out.append(c)
        pos += 1


def strip_comments(text, path):
    """Removes // and /* */ comments outside strings, keeping line breaks."""
    out = []
    i = 0
    n = len(text)
    line = 1
    in_string = False
    while i < n:
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\" and i + 1 < n and text[i + 1] != "\n":
                out.append(text[i + 1])
                i += 2
                continue
            if c == '"':
                in_string = False
            elif c == "\n":
                line += 1
                in_string = False  # the tokenizer reports the open string
            i += 1
            continue
        if c == '"':
            in_string = True
            out.append(c)
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise RcError("%s:%d" % (path, line), "unterminated comment")
            breaks = text.count("\n", i, end)
            out.append("\n" * breaks)
            line += breaks
            i = end + 2
        else:
            if c == "\n":
                line += 1
            out.append(c)
            i += 1
    return "".join(out)


class Preprocessor:
    """Handles the directives of the script and its headers, and tokenizes the rest."""

    def __init__(self):
        self.defines = {}  # name -> (replacement text, where)
        self.files_read = []
        self.tokens = []

    def run(self, path):
        path = os.path.abspath(path)
        try:
            with open(path, "rb") as f:
                raw = f.read()
        except OSError as e:
            raise RcError(path, "cannot read: %s" % e.strerror)
        self.files_read.append(path)
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            line = raw[:e.start].count(b"\n") + 1
            raise RcError("%s:%d" % (path, line), "not valid UTF-8")
        if text.startswith("\ufeff"):
            text = text[1:]
        text = strip_comments(text, path)
        conditions = []  # one bool per open #if: whether its lines are taken
        lines = text.split("\n")
        number = 0
        while number < len(lines):
            line = lines[number]
            first = number + 1
            while line.endswith("\\") and number + 1 < len(lines):
                number += 1
                line = line[:-1] + lines[number]
            number += 1
            where = "%s:%d" % (path, first)
            stripped = line.strip()
            active = all(conditions)
            if stripped.startswith("#"):
                self.directive(stripped[1:].strip(), where, path, conditions, active)
            elif active:
                self.tokenize(line, where)
        if conditions:
            raise RcError(path, "#if without #endif")

    def directive(self, body, where, path, conditions, active):
        m = re.match(r"([A-Za-z_]+)\s*(.*)$", body)
        if not m:
            if body == "":
                return
            raise RcError(where, "malformed directive")
        name, rest = m.group(1), m.group(2).strip()
        if name in ("ifdef", "ifndef"):
            known = rest in self.defines or rest in BUILTIN_NAMES
            conditions.append(known if name == "ifdef" else not known)
            return
        if name == "else":
            if not conditions:
                raise RcError(where, "#else without #if")
            conditions[-1] = not conditions[-1]
            return
        if name == "endif":
            if not conditions:
                raise RcError(where, "#endif without #if")
            conditions.pop()
            return
        if not active:
            return
        if name == "define":
            dm = re.match(r"([A-Za-z_][A-Za-z0-9_]*)(\(?)\s*(.*)$", rest)
            if not dm:
                raise RcError(where, "malformed #define")
            if dm.group(2):
                raise RcError(where, "macros with parameters are not supported")
            self.defines[dm.group(1)] = (dm.group(3).strip(), where)
        elif name == "undef":
            self.defines.pop(rest, None)
        elif name == "include":
            if rest.startswith("<"):
                return  # platform headers: their constants are built in
            im = re.match(r'"([^"]+)"$', rest)
            if not im:
                raise RcError(where, "malformed #include")
            self.run(os.path.join(os.path.dirname(path), im.group(1)))
        elif name == "pragma":
            cm = re.match(r"code_page\s*\(\s*(\d+)\s*\)$", rest)
            if cm:
                if cm.group(1) != "65001":
                    raise RcError(where, "the script must be UTF-8 (code page 65001)")
            elif rest != "once":
                raise RcError(where, "unknown #pragma")
        elif name in ("error",):
            raise RcError(where, "#error %s" % rest)
        else:
            raise RcError(where, "unsupported directive #%s" % name)

    def tokenize(self, line, where):
        pos = 0
        while pos < len(line):
            m = TOKEN_RE.match(line, pos)
            if not m:
                raise RcError(where, "unexpected character %r" % line[pos])
            kind = m.lastgroup
            if kind == "space":
                pass
            elif kind == "str":
                text, end = read_string(line, m.end(), where)
                self.tokens.append(Token("str", text, where))
                pos = end
                continue
            elif kind == "num":
                self.tokens.append(Token("num", int(m.group(0).rstrip("uUlL"), 0), where))
            elif kind == "name":
                self.tokens.append(Token("name", m.group(0), where))
            else:
                self.tokens.append(Token("punct", m.group(0), where))
            pos = m.end()


class Parser:
    def __init__(self, tokens, defines, base_dir):
        self.tokens = tokens
        self.pos = 0
        self.defines = defines
        self.base_dir = base_dir
        self.resolving = set()
        self.menus = []        # (id, [(depth, flags, id, text)], where)
        self.accels = []       # (id, [(fVirt, key, cmd)], where)
        self.strings = {}      # id -> (text, where)
        self.dialogs = []      # dict per dialog
        self.icons = []        # (id, path, where)

    # ---- token helpers
    def peek(self, offset=0):
        i = self.pos + offset
        return self.tokens[i] if i < len(self.tokens) else None

    def where(self):
        t = self.peek()
        if t is not None:
            return t.where
        return self.tokens[-1].where if self.tokens else "end of input"

    def next(self, what="a token"):
        t = self.peek()
        if t is None:
            raise RcError(self.where(), "unexpected end of input, expected %s" % what)
        self.pos += 1
        return t

    def is_name(self, *names):
        t = self.peek()
        return t is not None and t.kind == "name" and t.value in names

    def is_punct(self, p):
        t = self.peek()
        return t is not None and t.kind == "punct" and t.value == p

    def expect_punct(self, p):
        t = self.next("'%s'" % p)
        if t.kind != "punct" or t.value != p:
            raise RcError(t.where, "expected '%s', found %r" % (p, t.value))

    def accept_punct(self, p):
        if self.is_punct(p):
            self.pos += 1
            return True
        return False

    def expect_string(self, what):
        t = self.next(what)
        if t.kind != "str":
            raise RcError(t.where, "expected %s as a quoted text" % what)
        return t

    def begin(self):
        if self.is_name("BEGIN") or self.is_punct("{"):
            self.pos += 1
            return
        raise RcError(self.where(), "expected BEGIN")

    def at_end(self):
        if self.is_name("END") or self.is_punct("}"):
            self.pos += 1
            return True
        if self.peek() is None:
            raise RcError(self.where(), "missing END")
        return False

    def skip_memory_options(self):
        while self.is_name(*MEMORY_OPTIONS):
            self.pos += 1

    # ---- expressions
    def name_value(self, t):
        name = t.value
        if name in self.defines:
            if name in self.resolving:
                raise RcError(t.where, "%s is defined in terms of itself" % name)
            text, where = self.defines[name]
            sub = Preprocessor()
            sub.tokenize(text, where)
            if not sub.tokens:
                raise RcError(t.where, "%s is defined without a value" % name)
            self.resolving.add(name)
            inner = Parser(sub.tokens, self.defines, self.base_dir)
            inner.resolving = self.resolving
            value = inner.expr()
            if inner.peek() is not None:
                raise RcError(where, "the value of %s is not one expression" % name)
            self.resolving.discard(name)
            return value
        if name in BUILTIN_NAMES:
            return BUILTIN_NAMES[name]
        raise RcError(t.where, "unknown name %s" % name)

    def primary(self):
        t = self.next("a number")
        if t.kind == "num":
            return t.value
        if t.kind == "name":
            if t.value == "NOT":
                raise RcError(t.where, "NOT belongs in a style")
            return self.name_value(t)
        if t.kind == "punct":
            if t.value == "(":
                v = self.expr()
                self.expect_punct(")")
                return v
            if t.value == "-":
                return -self.primary()
            if t.value == "~":
                return ~self.primary()
        raise RcError(t.where, "expected a number, found %r" % t.value)

    def expr(self):
        """Integer expression with the operators | & + - ~ and parentheses."""
        v = self.primary()
        while True:
            t = self.peek()
            if t is None or t.kind != "punct" or t.value not in "|&+-":
                return v
            self.pos += 1
            rhs = self.primary()
            if t.value == "|":
                v |= rhs
            elif t.value == "&":
                v &= rhs
            elif t.value == "+":
                v += rhs
            else:
                v -= rhs

    def style(self, default=0):
        """A style: terms joined by |, where NOT term takes bits away (defaults too)."""
        added = 0
        removed = 0
        while True:
            if self.is_name("NOT"):
                self.pos += 1
                removed |= self.primary()
            else:
                added |= self.primary()
            if not self.accept_punct("|"):
                break
        return ((default | added) & ~removed) & 0xFFFFFFFF

    def number(self, what, lo=-0x80000000, hi=0xFFFFFFFF):
        where = self.where()
        v = self.expr()
        if not lo <= v <= hi:
            raise RcError(where, "%s %d is out of range" % (what, v))
        return v

    def resource_id(self):
        where = self.where()
        v = self.expr()
        if not 1 <= v <= 0xFFFF:
            raise RcError(where, "resource id %d is out of range 1..65535" % v)
        return v

    def text(self, what):
        t = self.expect_string(what)
        return to_cp932(t.value, t.where)

    # ---- statements
    def parse(self):
        while self.peek() is not None:
            if self.is_name("LANGUAGE"):
                self.pos += 1
                self.expr()
                self.expect_punct(",")
                self.expr()
            elif self.is_name("STRINGTABLE"):
                self.pos += 1
                self.string_table()
            else:
                where = self.where()
                rid = self.resource_id()
                kind = self.next("a resource type")
                if kind.kind != "name":
                    raise RcError(kind.where, "expected a resource type")
                handler = {
                    "MENU": self.menu, "ACCELERATORS": self.accelerators,
                    "DIALOG": self.dialog, "DIALOGEX": self.dialog, "ICON": self.icon,
                }.get(kind.value)
                if handler is None:
                    raise RcError(kind.where, "unsupported resource type %s" % kind.value)
                handler(rid, kind.value, where)
        self.check_unique(self.menus, "menu")
        self.check_unique(self.accels, "accelerator table")
        self.check_unique([(d["id"], None, d["where"]) for d in self.dialogs], "dialog")
        self.check_unique(self.icons, "icon")

    @staticmethod
    def check_unique(entries, kind):
        seen = set()
        for entry in entries:
            if entry[0] in seen:
                raise RcError(entry[-1], "%s %d is defined twice" % (kind, entry[0]))
            seen.add(entry[0])

    def string_table(self):
        self.skip_memory_options()
        while self.is_name("LANGUAGE", "CHARACTERISTICS", "VERSION"):
            stmt = self.next().value
            self.expr()
            if stmt == "LANGUAGE":
                self.expect_punct(",")
                self.expr()
        self.begin()
        while not self.at_end():
            where = self.where()
            sid = self.number("string id", 0, 0xFFFF)
            self.accept_punct(",")
            text = self.text("the string")
            if sid in self.strings:
                raise RcError(where, "string %d is defined twice" % sid)
            self.strings[sid] = (text, where)

    def menu(self, rid, _kind, where):
        self.skip_memory_options()
        items = []
        self.begin()
        self.menu_items(items, 0)
        if not items:
            raise RcError(where, "menu %d is empty" % rid)
        self.menus.append((rid, items, where))

    def menu_options(self):
        flags = 0
        while True:
            had_comma = self.accept_punct(",")
            if self.is_name(*MENU_OPTIONS):
                flags |= MENU_OPTIONS[self.next().value]
            elif had_comma:
                raise RcError(self.where(), "unknown menu option")
            else:
                return flags

    def menu_items(self, items, depth):
        while not self.at_end():
            t = self.next("MENUITEM or POPUP")
            if t.kind == "name" and t.value == "MENUITEM":
                if self.is_name("SEPARATOR"):
                    self.pos += 1
                    items.append((depth, MF_SEPARATOR, 0, b""))
                    continue
                text = self.text("the item's text")
                self.expect_punct(",")
                cmd = self.number("command id", 0, 0xFFFF)
                items.append((depth, self.menu_options(), cmd, text))
            elif t.kind == "name" and t.value == "POPUP":
                text = self.text("the pop-up's text")
                flags = self.menu_options()
                items.append((depth, MF_POPUP | flags, 0, text))
                first_child = len(items)
                self.begin()
                self.menu_items(items, depth + 1)
                if len(items) == first_child:
                    raise RcError(t.where, "pop-up without items")
            else:
                raise RcError(t.where, "expected MENUITEM or POPUP, found %r" % t.value)

    def accelerators(self, rid, _kind, where):
        self.skip_memory_options()
        entries = []
        self.begin()
        while not self.at_end():
            ewhere = self.where()
            event = self.peek()
            if event.kind == "str":
                self.pos += 1
                key_text = event.value
                key = None
            else:
                key_text = None
                key = self.number("key", 0, 0xFFFF)
            self.expect_punct(",")
            cmd = self.number("command id", 0, 0xFFFF)
            flags = 0
            virtkey = None
            while self.accept_punct(","):
                opt = self.next("an accelerator option")
                if opt.kind != "name":
                    raise RcError(opt.where, "expected an accelerator option")
                if opt.value == "VIRTKEY":
                    virtkey = True
                elif opt.value == "ASCII":
                    virtkey = False
                elif opt.value == "NOINVERT":
                    flags |= FNOINVERT
                elif opt.value == "SHIFT":
                    flags |= FSHIFT
                elif opt.value == "CONTROL":
                    flags |= FCONTROL
                elif opt.value == "ALT":
                    flags |= FALT
                else:
                    raise RcError(opt.where, "unknown accelerator option %s" % opt.value)
            if key_text is not None:
                key = self.accel_key(key_text, bool(virtkey), ewhere)
            elif virtkey is None:
                raise RcError(ewhere, "a numeric key needs VIRTKEY or ASCII")
            if virtkey:
                flags |= FVIRTKEY
            elif flags & (FSHIFT | FCONTROL):
                raise RcError(ewhere, "SHIFT and CONTROL need VIRTKEY")
            entries.append((flags, key, cmd))
        if not entries:
            raise RcError(where, "accelerator table %d is empty" % rid)
        self.accels.append((rid, entries, where))

    @staticmethod
    def accel_key(text, virtkey, where):
        if virtkey:
            if len(text) == 1 and (text.isdigit() or "A" <= text <= "Z"):
                return ord(text)
            raise RcError(where, "a virtual key is written as one capital letter or digit")
        if len(text) == 2 and text[0] == "^" and "A" <= text[1].upper() <= "Z":
            return ord(text[1].upper()) - 0x40
        if len(text) == 1 and ord(text) < 0x80:
            return ord(text)
        raise RcError(where, "an ASCII key is one character or ^ and a letter")

    def icon(self, rid, _kind, where):
        self.skip_memory_options()
        t = self.expect_string("the icon's file name")
        path = os.path.join(self.base_dir, t.value)
        self.icons.append((rid, path, where))

    def dialog(self, rid, kind, where):
        self.skip_memory_options()
        extended = kind == "DIALOGEX"
        x = self.number("x", -0x8000, 0x7FFF)
        self.expect_punct(",")
        y = self.number("y", -0x8000, 0x7FFF)
        self.expect_punct(",")
        cx = self.number("width", 0, 0x7FFF)
        self.expect_punct(",")
        cy = self.number("height", 0, 0x7FFF)
        if extended and self.accept_punct(","):
            self.expr()  # help id
        d = {"id": rid, "where": where, "x": x, "y": y, "cx": cx, "cy": cy,
             "caption": b"", "style": None, "exstyle": 0, "font": b"", "points": 0,
             "items": []}
        while True:
            if self.is_name("STYLE"):
                self.pos += 1
                d["style"] = self.style()
            elif self.is_name("EXSTYLE"):
                self.pos += 1
                d["exstyle"] = self.style()
            elif self.is_name("CAPTION"):
                self.pos += 1
                d["caption"] = self.text("the caption")
                d["has_caption"] = True
            elif self.is_name("FONT"):
                self.pos += 1
                d["points"] = self.number("point size", 1, 0xFFFF)
                self.expect_punct(",")
                d["font"] = self.text("the font name")
                if extended:
                    for _ in range(3):  # weight, italic, character set
                        if not self.accept_punct(","):
                            break
                        self.expr()
            elif self.is_name("LANGUAGE"):
                self.pos += 1
                self.expr()
                self.expect_punct(",")
                self.expr()
            elif self.is_name("CHARACTERISTICS", "VERSION"):
                self.pos += 1
                self.expr()
            elif self.is_name("MENU", "CLASS"):
                raise RcError(self.where(), "dialogs with a menu or class are not supported")
            else:
                break
        style = DEFAULT_DIALOG_STYLE if d["style"] is None else d["style"]
        if d.get("has_caption"):
            style |= WS_CAPTION
        if d["font"]:
            style |= DS_SETFONT
        d["style"] = style & 0xFFFFFFFF
        self.begin()
        while not self.at_end():
            d["items"].append(self.control(extended))
        self.dialogs.append(d)

    def control(self, extended):
        t = self.next("a control")
        if t.kind != "name":
            raise RcError(t.where, "expected a control, found %r" % t.value)
        kw = t.value
        if kw in CONTROL_KEYWORDS:
            cls, default, has_text = CONTROL_KEYWORDS[kw]
            text = b""
            if has_text:
                text = self.text("the control's text")
                self.expect_punct(",")
            cid = self.number("control id", -0x8000, 0xFFFF)
            x, y, cx, cy = self.rect()
            style, exstyle = self.control_tail(default, extended)
            return (cls, text, cid, style, exstyle, x, y, cx, cy)
        if kw == "ICON":
            nt = self.peek()
            if nt is not None and nt.kind == "str":
                self.pos += 1
                text = to_cp932(nt.value, nt.where)
            else:
                text = str(self.number("icon id", 1, 0xFFFF)).encode("ascii")
            self.expect_punct(",")
            cid = self.number("control id", -0x8000, 0xFFFF)
            self.expect_punct(",")
            x = self.number("x", -0x8000, 0x7FFF)
            self.expect_punct(",")
            y = self.number("y", -0x8000, 0x7FFF)
            cx = cy = 0
            style, exstyle = WS_CHILD | WS_VISIBLE | SS_ICON, 0
            if self.accept_punct(","):
                cx = self.number("width", 0, 0x7FFF)
                self.expect_punct(",")
                cy = self.number("height", 0, 0x7FFF)
                style, exstyle = self.control_tail(SS_ICON, extended)
            return ("STATIC", text, cid, style, exstyle, x, y, cx, cy)
        if kw == "CONTROL":
            text = self.text("the control's text")
            self.expect_punct(",")
            cid = self.number("control id", -0x8000, 0xFFFF)
            self.expect_punct(",")
            ct = self.next("the window class")
            if ct.kind == "str":
                cls = ct.value
            elif ct.kind == "name" and ct.value in PREDEFINED_CLASSES:
                cls = ct.value
            else:
                raise RcError(ct.where, "expected the control's window class")
            self.expect_punct(",")
            style = self.style(WS_CHILD | WS_VISIBLE)
            x, y, cx, cy = self.rect()
            exstyle = 0
            if self.accept_punct(","):
                exstyle = self.style()
                if extended and self.accept_punct(","):
                    self.expr()  # help id
            return (cls, text, cid, style & 0xFFFFFFFF, exstyle, x, y, cx, cy)
        raise RcError(t.where, "unsupported control %s" % kw)

    def rect(self):
        self.expect_punct(",")
        x = self.number("x", -0x8000, 0x7FFF)
        self.expect_punct(",")
        y = self.number("y", -0x8000, 0x7FFF)
        self.expect_punct(",")
        cx = self.number("width", 0, 0x7FFF)
        self.expect_punct(",")
        cy = self.number("height", 0, 0x7FFF)
        return x, y, cx, cy

    def control_tail(self, default, extended):
        style = WS_CHILD | WS_VISIBLE | default
        exstyle = 0
        if self.accept_punct(","):
            style = self.style(style)
            if self.accept_punct(","):
                exstyle = self.style()
                if extended and self.accept_punct(","):
                    self.expr()  # help id
        return style, exstyle


def to_cp932(text, where):
    if "\0" in text:
        raise RcError(where, "a text cannot hold a NUL character")
    try:
        return text.encode("cp932")
    except UnicodeEncodeError as e:
        bad = text[e.start:e.end]
        raise RcError(where, "%r (U+%04X) has no CP932 form" % (bad, ord(bad[0])))


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data):
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def read_icon(path, where):
    """Picks the PNG image of an icon file closest to 32 pixels (the larger on a tie)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise RcError(where, "cannot read icon %s: %s" % (path, e.strerror))
    if len(data) < 6:
        raise RcError(where, "%s is not an icon file" % path)
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if reserved != 0 or kind != 1 or count == 0 or len(data) < 6 + 16 * count:
        raise RcError(where, "%s is not an icon file" % path)
    best = None
    for i in range(count):
        _w, _h, _c, _r, _planes, _bits, size, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        image = data[offset:offset + size]
        if len(image) != size:
            raise RcError(where, "%s: image %d lies outside the file" % (path, i))
        dims = png_size(image)
        if dims is None:
            raise RcError(where, "%s: image %d is not a PNG image" % (path, i))
        rank = (abs(dims[0] - 32), -dims[0])
        if best is None or rank < best[0]:
            best = (rank, image)
    return best[1]


# ---- output

def c_string(data):
    out = ['"']
    for b in data:
        c = chr(b)
        if c == '"' or c == "\\":
            out.append("\\" + c)
        elif 0x20 <= b < 0x7F and c != "?":
            out.append(c)
        else:
            out.append("\\%03o" % b)
    out.append('"')
    return "".join(out)


def c_bytes(data):
    lines = []
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02X" % b for b in data[i:i + 16]) + ",")
    return "\n".join(lines)


def generate(parser, icons, script_name):
    out = ["// Generated by rc_compile.py from %s. Do not edit." % script_name,
           '#include "platform/core/resource_tables.h"', "",
           "#include <algorithm>", "#include <iterator>", "", "namespace {", ""]

    for rid, items, _ in parser.menus:
        out.append("const ResMenuItem menu_%d_items[] = {" % rid)
        for depth, flags, cmd, text in items:
            out.append("    {%d, 0x%X, %d, %s}," % (depth, flags, cmd, c_string(text)))
        out.append("};")
    if parser.menus:
        out.append("const ResMenu menus[] = {")
        for rid, items, _ in parser.menus:
            out.append("    {%d, menu_%d_items, %d}," % (rid, rid, len(items)))
        out.append("};")
    out.append("")

    for rid, entries, _ in parser.accels:
        out.append("const ResAccel accel_%d_entries[] = {" % rid)
        for flags, key, cmd in entries:
            out.append("    {0x%02X, 0x%X, %d}," % (flags, key, cmd))
        out.append("};")
    if parser.accels:
        out.append("const ResAccelTable accel_tables[] = {")
        for rid, entries, _ in parser.accels:
            out.append("    {%d, accel_%d_entries, %d}," % (rid, rid, len(entries)))
        out.append("};")
    out.append("")

    if parser.strings:
        out.append("// Sorted by id for the binary search below")
        out.append("const ResString strings[] = {")
        for sid in sorted(parser.strings):
            out.append("    {%d, %s}," % (sid, c_string(parser.strings[sid][0])))
        out.append("};")
    out.append("")

    for d in parser.dialogs:
        if d["items"]:
            out.append("const ResDialogItem dialog_%d_items[] = {" % d["id"])
            for cls, text, cid, style, exstyle, x, y, cx, cy in d["items"]:
                out.append("    {%s, %s, %d, 0x%08X, 0x%X, %d, %d, %d, %d}," % (
                    c_string(cls.encode("ascii")), c_string(text), cid, style, exstyle,
                    x, y, cx, cy))
            out.append("};")
    if parser.dialogs:
        out.append("const ResDialog dialogs[] = {")
        for d in parser.dialogs:
            items = ("dialog_%d_items" % d["id"]) if d["items"] else "nullptr"
            out.append("    {%d, %s, 0x%08X, 0x%X, %s, %d, %d, %d, %d, %d, %s, %d}," % (
                d["id"], c_string(d["caption"]), d["style"], d["exstyle"],
                c_string(d["font"]), d["points"], d["x"], d["y"], d["cx"], d["cy"],
                items, len(d["items"])))
        out.append("};")
    out.append("")

    for rid, data in icons:
        out.append("const unsigned char icon_%d_data[] = {" % rid)
        out.append(c_bytes(data))
        out.append("};")
    if icons:
        out.append("const ResIcon icons[] = {")
        for rid, data in icons:
            out.append("    {%d, icon_%d_data, %d}," % (rid, rid, len(data)))
        out.append("};")
    out.append("")

    out.append("template <typename T, size_t N>")
    out.append("const T* FindById(const T (&table)[N], int id) {")
    out.append("  for (const T& entry : table) {")
    out.append("    if (entry.id == id) return &entry;")
    out.append("  }")
    out.append("  return nullptr;")
    out.append("}")
    out.append("")
    out.append("}  // namespace")
    out.append("")

    def lookup(signature, table, present):
        out.append(signature + " {")
        if present:
            out.append("  return FindById(%s, id);" % table)
        else:
            out.append("  (void)id;")
            out.append("  return nullptr;")
        out.append("}")
        out.append("")

    lookup("const ResMenu* FindMenuResource(int id)", "menus", parser.menus)
    lookup("const ResAccelTable* FindAccelResource(int id)", "accel_tables", parser.accels)
    lookup("const ResDialog* FindDialogResource(int id)", "dialogs", parser.dialogs)
    lookup("const ResIcon* FindIconResource(int id)", "icons", icons)

    out.append("const ResString* FindStringResource(UINT id) {")
    if parser.strings:
        out.append("  const ResString* end = std::end(strings);")
        out.append("  const ResString* it = std::lower_bound(std::begin(strings), end, id,")
        out.append("      [](const ResString& s, UINT key) { return s.id < key; });")
        out.append("  return it != end && it->id == id ? it : nullptr;")
    else:
        out.append("  (void)id;")
        out.append("  return nullptr;")
    out.append("}")
    return "\n".join(out) + "\n"


def parse_script(script):
    """Returns the parsed script, its icon images as (id, PNG bytes), and every file read."""
    pre = Preprocessor()
    pre.run(script)
    parser = Parser(pre.tokens, pre.defines, os.path.dirname(os.path.abspath(script)))
    parser.parse()
    icons = []
    for rid, path, where in parser.icons:
        icons.append((rid, read_icon(path, where)))
        pre.files_read.append(os.path.abspath(path))
    return parser, icons, pre.files_read


def compile_script(script):
    parser, icons, files = parse_script(script)
    return generate(parser, icons, os.path.basename(script)), files


def write_file(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def main(argv):
    ap = argparse.ArgumentParser(description="Compile a resource script into C++ tables.")
    ap.add_argument("script")
    ap.add_argument("-o", "--output", required=True)
    ap.add_argument("--depfile")
    args = ap.parse_args(argv)
    try:
        source, files = compile_script(args.script)
    except RcError as e:
        print(e, file=sys.stderr)
        return 1
    write_file(args.output, source)
    if args.depfile:
        deps = " ".join(f.replace(" ", "\\ ") for f in files)
        write_file(args.depfile, "%s: %s\n" % (args.output, deps))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
