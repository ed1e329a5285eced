#!/usr/bin/env python3
"""A plain model of regular-expression replace all, apart from the editor:
each line is decoded from CP932, replaced with Python's re, and encoded back.
The replacement's groups are read by this model's own reading of the rules.

Reads cases from stdin, one header line "matchCase pattern replacement n"
followed by n lines, all texts in hex ("-" for empty); writes for each case
"count n" followed by the n resulting lines in hex."""
import re
import sys


def text(field):
    return "" if field == "-" else bytes.fromhex(field).decode("cp932")


def hexed(value):
    return value.encode("cp932").hex() or "-"


def python_pattern(pattern):
    # The two spellings of named groups that differ between the syntaxes.
    pattern = re.sub(r"\(\?<(?![=!])", "(?P<", pattern)
    return re.sub(r"\\k<([^>]+)>", r"(?P=\1)", pattern)


def expand(template, match):
    out = []
    i = 0
    while i < len(template):
        c = template[i]
        following = template[i + 1] if i + 1 < len(template) else ""
        if c == "\\" and following == "\\":
            out.append("\\")
            i += 2
        elif c == "\\" and following in "0123456789" and following:
            out.append(match.group(int(following)) or "")
            i += 2
        elif c == "\\" and template[i + 1:i + 3] == "k<" and template.find(">", i + 3) > i + 3:
            close = template.find(">", i + 3)
            name = template[i + 3:close]
            out.append(match.group(int(name) if name.isascii() and name.isdigit() else name) or "")
            i = close + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main():
    lines = sys.stdin.read().split("\n")
    at = 0
    while at < len(lines) and lines[at]:
        match_case, pattern, replacement, count = lines[at].split(" ")
        body = [text(line) for line in lines[at + 1:at + 1 + int(count)]]
        at += 1 + int(count)
        regex = re.compile(python_pattern(text(pattern)), 0 if match_case == "1" else re.IGNORECASE)
        template = text(replacement)
        total = 0
        result = []
        for line in body:
            replaced, n = regex.subn(lambda m: expand(template, m), line)
            total += n
            result.append(replaced)
        print("%d %d" % (total, len(result)))
        for line in result:
            print(hexed(line))


main()
