#!/usr/bin/env python3
"""Prints the include graph between the top-level source folders and fails on any
arrow that does not point to a lower layer, on any folder but platform/ reaching
into the platform's implementation, and on system headers used outside platform/."""
import os
import re
import sys
from collections import defaultdict

# Lowest first. A folder may include only folders earlier in this list (and itself).
LAYERS = ["platform", "resources", "shared", "document", "files", "view", "search",
          "settings", "tools", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLED = re.compile(r'^\s*#\s*include\s+<([^>]+)>')

# The platform's implementation: everyone else goes through the headers in platform/.
PLATFORM_INSIDE = ("platform/core/", "platform/qt/", "platform/headless/")
# Headers of the operating system and the toolkit: only the platform layer talks to them.
SYSTEM_HEADER = re.compile(
    r"^(unistd\.h|fcntl\.h|dirent\.h|dlfcn\.h|poll\.h|signal\.h|pthread\.h|spawn\.h|"
    r"termios\.h|iconv\.h|sys/.*|Q[A-Za-z]*(/.*)?)$")


def folder_of(path):
    return path.split("/", 1)[0] if "/" in path else None


def sources(root):
    for top in LAYERS:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(dirpath, name)
                    yield top, os.path.relpath(path, root), path


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    arrows = defaultdict(set)  # (from, to) -> files
    doors = []  # (file, header) reaching past the platform's headers
    for top, rel, path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                quoted = QUOTED.match(line)
                if quoted:
                    header = quoted.group(1)
                    target = folder_of(header)
                    if target in RANK and target != top:
                        arrows[(top, target)].add(rel)
                    if top != "platform" and header.startswith(PLATFORM_INSIDE):
                        doors.append((rel, header))
                    continue
                angled = ANGLED.match(line)
                if angled and top != "platform" and SYSTEM_HEADER.match(angled.group(1)):
                    doors.append((rel, f"<{angled.group(1)}>"))
    bad = []
    for (src, dst), files in sorted(arrows.items(), key=lambda a: (RANK[a[0][0]], RANK[a[0][1]])):
        ok = RANK[dst] < RANK[src]
        print(f"{src:>9} -> {dst:<9} {len(files):3d} file(s){'' if ok else '   AGAINST THE LAYERS'}")
        if not ok:
            bad.append((src, dst, sorted(files)))
    for src, dst, files in bad:
        print(f"\n{src} must not include {dst}:")
        for f in files:
            print(f"  {f}")
    if doors:
        print("\nonly platform/ may include the platform's implementation or system headers:")
        for rel, header in doors:
            print(f"  {rel}: {header}")
    if bad or doors:
        print(f"\n{len(bad)} arrow(s) run against the layer order {' < '.join(LAYERS)}; "
              f"{len(doors)} include(s) pass the platform's headers by")
        return 1
    print(f"\nall arrows run down the layer order {' < '.join(LAYERS)}; "
          f"only platform/ talks to the system")
    return 0


if __name__ == "__main__":
    sys.exit(main())
