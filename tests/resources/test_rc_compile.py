"""The resource compiler: statement forms, the default styles of control keywords,
text conversion and the refusals that must stop the build."""

import io
import os
import struct
import tempfile
import unittest
from contextlib import redirect_stderr

import rc_compile as rc

CHILD = 0x40000000 | 0x10000000
TABSTOP = 0x10000
GROUP = 0x20000
BORDER = 0x800000


def png(width, height):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + header + b"\0\0\0\0"


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


class ScriptTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, content):
        path = os.path.join(self.dir.name, name)
        mode = "wb" if isinstance(content, bytes) else "w"
        with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
            f.write(content)
        return path

    def parse(self, text):
        parser, icons, _ = rc.parse_script(self.write("test.rc", text))
        return parser, icons

    def refuses(self, text, fragment, line=None):
        with self.assertRaises(rc.RcError) as caught:
            self.parse(text)
        self.assertIn(fragment, caught.exception.message)
        if line is not None:
            self.assertTrue(caught.exception.where.endswith(":%d" % line), caught.exception.where)

    def one_control(self, statement):
        parser, _ = self.parse("1 DIALOGEX 0, 0, 50, 50\nBEGIN\n  %s\nEND\n" % statement)
        return parser.dialogs[0]["items"][0]


class Controls(ScriptTest):
    def test_keywords_get_their_default_classes_and_styles(self):
        cases = [
            ('LTEXT "a", 1, 0, 0, 9, 9', "STATIC", CHILD | 0x0 | GROUP),
            ('CTEXT "a", 1, 0, 0, 9, 9', "STATIC", CHILD | 0x1 | GROUP),
            ('RTEXT "a", 1, 0, 0, 9, 9', "STATIC", CHILD | 0x2 | GROUP),
            ("EDITTEXT 1, 0, 0, 9, 9", "EDIT", CHILD | BORDER | TABSTOP),
            ('PUSHBUTTON "a", 1, 0, 0, 9, 9', "BUTTON", CHILD | 0x0 | TABSTOP),
            ('DEFPUSHBUTTON "a", 1, 0, 0, 9, 9', "BUTTON", CHILD | 0x1 | TABSTOP),
            ('CHECKBOX "a", 1, 0, 0, 9, 9', "BUTTON", CHILD | 0x2 | TABSTOP),
            ('AUTOCHECKBOX "a", 1, 0, 0, 9, 9', "BUTTON", CHILD | 0x3 | TABSTOP),
            ('GROUPBOX "a", 1, 0, 0, 9, 9', "BUTTON", CHILD | 0x7),
            ("ICON 7, 1, 0, 0", "STATIC", CHILD | 0x3),
            ('CONTROL "a", 1, "msctls_updown32", 0x36, 0, 0, 9, 9', "msctls_updown32", CHILD | 0x36),
            ('CONTROL "a", 1, BUTTON, BS_AUTOCHECKBOX, 0, 0, 9, 9', "BUTTON", CHILD | 0x3),
        ]
        for statement, cls, style in cases:
            with self.subTest(statement):
                item = self.one_control(statement)
                self.assertEqual(item[0], cls)
                self.assertEqual(hex(item[3]), hex(style))

    def test_style_adds_to_the_default_and_not_takes_away(self):
        item = self.one_control("EDITTEXT 1, 0, 0, 9, 9, ES_NUMBER | NOT WS_TABSTOP | NOT WS_BORDER")
        self.assertEqual(hex(item[3]), hex(CHILD | 0x2000))

    def test_not_takes_away_what_control_implies(self):
        item = self.one_control('CONTROL "a", 1, STATIC, SS_ICON | NOT WS_VISIBLE, 0, 0, 9, 9')
        self.assertEqual(hex(item[3]), hex(0x40000000 | 0x3))

    def test_icon_control_text_is_the_icon_id(self):
        text = self.one_control("#define IDI_X 104\nICON IDI_X, -1, 1, 2, 21, 20")
        self.assertEqual(text[1], b"104")
        self.assertEqual(text[2], -1)
        self.assertEqual(text[5:], (1, 2, 21, 20))


class Dialogs(ScriptTest):
    def test_caption_and_font_add_their_styles(self):
        parser, _ = self.parse('1 DIALOGEX 0, 0, 9, 9\nSTYLE WS_POPUP\nCAPTION "x"\n'
                               'FONT 9, "f", 0, 0, 0x80\nBEGIN\nEND\n')
        self.assertEqual(hex(parser.dialogs[0]["style"]), hex(0x80000000 | 0xC00000 | 0x40))

    def test_without_style_a_dialog_is_a_bordered_pop_up_with_system_menu(self):
        parser, _ = self.parse("1 DIALOG 0, 0, 9, 9\nBEGIN\nEND\n")
        self.assertEqual(hex(parser.dialogs[0]["style"]), hex(0x80000000 | 0x800000 | 0x80000))


class Texts(ScriptTest):
    def test_escapes(self):
        parser, _ = self.parse('STRINGTABLE\nBEGIN\n 1 "a\\tb"\n 2 "\\n"\n 3 "say ""hi"""\n'
                               ' 4 "back\\\\slash"\n 5 "\\x41\\101"\nEND\n')
        texts = {k: v[0] for k, v in parser.strings.items()}
        self.assertEqual(texts, {1: b"a\tb", 2: b"\n", 3: b'say "hi"', 4: b"back\\slash", 5: b"AA"})

    def test_japanese_text_becomes_cp932(self):
        parser, _ = self.parse('STRINGTABLE\nBEGIN\n 1, "表示？"\nEND\n')
        self.assertEqual(parser.strings[1][0], b"\x95\x5c\x8e\xa6\x81\x48")

    def test_text_without_a_cp932_form_fails_with_its_line(self):
        self.refuses('STRINGTABLE\nBEGIN\n 1 "ok"\n 2 "caf\u00e9 \U0001F600"\nEND\n',
                     "no CP932 form", line=4)

    def test_nul_in_a_text_fails(self):
        self.refuses('STRINGTABLE\nBEGIN\n 1 "a\\0b"\nEND\n', "NUL")

    def test_source_must_be_utf8(self):
        path = self.write("test.rc", b'STRINGTABLE\nBEGIN\n 1 "\x95\x5c"\nEND\n')
        with self.assertRaises(rc.RcError) as caught:
            rc.parse_script(path)
        self.assertIn("UTF-8", caught.exception.message)

    def test_main_fails_and_writes_nothing(self):
        script = self.write("bad.rc", 'STRINGTABLE\nBEGIN\n 1 "\u20ac"\nEND\n')
        out = os.path.join(self.dir.name, "out.cpp")
        with redirect_stderr(io.StringIO()) as err:
            self.assertEqual(rc.main([script, "-o", out]), 1)
        self.assertIn("bad.rc:3: error:", err.getvalue())
        self.assertFalse(os.path.exists(out))


class Names(ScriptTest):
    def test_headers_and_conditions(self):
        self.write("ids.h", "#ifndef IDS_H\n#define IDS_H\n#define FIRST 40\n"
                            "#define SECOND (FIRST + 2)\n#ifndef IDC_STATIC\n#define IDC_STATIC (-1)\n"
                            "#endif\n#endif\n")
        parser, _ = self.parse('#include <windows.h>\n#include "ids.h"\n#include "ids.h"\n'
                               "STRINGTABLE\nBEGIN\n SECOND \"x\"\n IDC_STATIC + 10 \"y\"\nEND\n")
        self.assertEqual(sorted(parser.strings), [9, 42])

    def test_refusals(self):
        cases = [
            ('STRINGTABLE\nBEGIN\n NO_SUCH_ID "x"\nEND\n', "unknown name NO_SUCH_ID"),
            ('STRINGTABLE\nBEGIN\n 1 "x"\n 1 "y"\nEND\n', "defined twice"),
            ('1 MENU\nBEGIN\n MENUITEM "a", 5\nEND\n1 MENU\nBEGIN\n MENUITEM "b", 6\nEND\n',
             "defined twice"),
            ('1 MENU\nBEGIN\n MENUITEM "a", 5, BOLD\nEND\n', "unknown menu option"),
            ('1 MENU\nBEGIN\n POPUP "a"\n BEGIN\n END\nEND\n', "pop-up without items"),
            ('STRINGTABLE\nBEGIN\n 1 "x\nEND\n', "unterminated string"),
            ('1 BITMAP "x.bmp"\n', "unsupported resource type"),
            ('#pragma code_page(932)\n', "UTF-8"),
            ('1 ACCELERATORS\nBEGIN\n "a", 5, VIRTKEY\nEND\n', "capital letter"),
            ('1 ACCELERATORS\nBEGIN\n "A", 5, CONTROL\nEND\n', "need VIRTKEY"),
            ('1 DIALOG 0, 0, 9, 9\nBEGIN\n SLIDER 1, 0, 0, 9, 9\nEND\n', "unsupported control"),
        ]
        for text, fragment in cases:
            with self.subTest(fragment=fragment, text=text):
                self.refuses(text, fragment)


class Menus(ScriptTest):
    def test_flattened_with_depth_and_flags(self):
        parser, _ = self.parse('1 MENU\nBEGIN\n POPUP "&File"\n BEGIN\n  MENUITEM "&New\\tCtrl+N", 7\n'
                               '  MENUITEM SEPARATOR\n  POPUP "Sub", GRAYED\n  BEGIN\n'
                               '   MENUITEM "x", 8, CHECKED GRAYED\n  END\n END\nEND\n')
        self.assertEqual(parser.menus[0][1], [
            (0, 0x10, 0, b"&File"),
            (1, 0x0, 7, b"&New\tCtrl+N"),
            (1, 0x800, 0, b""),
            (1, 0x11, 0, b"Sub"),
            (2, 0x9, 8, b"x"),
        ])


class Accelerators(ScriptTest):
    def test_keys_and_flags(self):
        parser, _ = self.parse('1 ACCELERATORS\nBEGIN\n "A", 5, VIRTKEY, CONTROL, NOINVERT\n'
                               " VK_F3, 6, VIRTKEY, SHIFT\n VK_BACK, 7, VIRTKEY, ALT\n"
                               ' "^C", 8\n "a", 9, ASCII, ALT\nEND\n')
        self.assertEqual(parser.accels[0][1], [
            (0x0B, 0x41, 5), (0x05, 0x72, 6), (0x11, 0x08, 7), (0x00, 0x03, 8), (0x10, 0x61, 9),
        ])


class Icons(ScriptTest):
    def test_picks_the_image_closest_to_32_pixels(self):
        self.write("a.ico", ico([(16, png(16, 16)), (48, png(48, 48)), (32, png(32, 32))]))
        self.write("b.ico", ico([(16, png(16, 16))]))
        _, icons = self.parse('1 ICON "a.ico"\n2 ICON "b.ico"\n')
        self.assertEqual([(rid, data) for rid, data in icons], [(1, png(32, 32)), (2, png(16, 16))])

    def test_refuses_images_that_are_not_png_and_damaged_files(self):
        self.write("bmp.ico", ico([(16, b"\x28\0\0\0" + b"\0" * 36)]))
        self.refuses('1 ICON "bmp.ico"\n', "not a PNG image")
        self.write("short.ico", ico([(16, png(16, 16))])[:-4])
        self.refuses('1 ICON "short.ico"\n', "outside the file")
        self.refuses('1 ICON "missing.ico"\n', "cannot read icon")


if __name__ == "__main__":
    unittest.main()
