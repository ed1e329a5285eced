#!/usr/bin/env python3
"""Draws the program's icon at the larger sizes of the desktop's icon theme (64, 128
and 256 pixels) from the same drawing as the program's own icons, into icons/ beside
this script. Deterministic, like the drawing it uses.
"""

import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "resources", "icons"))
import make_icons  # noqa: E402

# Large icons need fewer samples per pixel to look smooth.
make_icons.SAMPLES = 4

for size in (64, 128, 256):
    with open(os.path.join(here, "icons", "ruvo_%d.png" % size), "wb") as f:
        f.write(make_icons.png(size, make_icons.render(size)))
