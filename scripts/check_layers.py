#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Checks the include layering of src/ and include/kavrel/.

Each file belongs to the first layer of LAYERS whose patterns match its path;
it may include the files of its own layer and of the layers it names. An
include of anything else is a fault, and so is a file of no layer.

  check_layers.py          list the faults; exit status 1 when there are any
"""

import fnmatch
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (layer, the paths of its files, the layers it may include besides itself),
# from the bottom up. A path pattern is matched with fnmatch against the path
# from the top of the tree; the first layer that matches a file is its layer.
LAYERS = [
    # The words every encoder shares: the glyph sink, the module grid, the
    # options, notices, report and result, the version, character classes.
    ("vocabulary", ["include/kavrel/glyph_sink.hpp", "include/kavrel/matrix.hpp", "include/kavrel/encoding.hpp",
                    "include/kavrel/version.h", "src/ascii/*", "src/symbology/notices.hpp"], []),
    # What a glyph draws, as types; the drawing of whole strings is the registry's.
    ("pattern types", ["include/kavrel/pattern.hpp", "src/pattern/draw.hpp"], ["vocabulary"]),
    # One folder per symbology and its public header; they may use each other
    # (GS1-128 draws with Code 128, ITF-14 with Interleaved 2 of 5).
    ("encoders", ["src/code39/*", "src/code128/*", "src/inter25/*", "src/postnet/*", "src/codabar/*",
                  "src/upcean/*", "src/gs1/*", "src/qrcode/*", "src/datamatrix/*", "src/imb/*", "src/pdf417/*",
                  "src/matrix/*",
                  "include/kavrel/code39.hpp", "include/kavrel/code128.hpp", "include/kavrel/inter25.hpp",
                  "include/kavrel/postnet.hpp", "include/kavrel/codabar.hpp", "include/kavrel/upcean.hpp",
                  "include/kavrel/ean_family.hpp", "include/kavrel/gs1.hpp", "include/kavrel/digital_link.hpp",
                  "include/kavrel/qrcode.hpp",
                  "include/kavrel/datamatrix.hpp", "include/kavrel/imb.hpp", "include/kavrel/pdf417.hpp"],
     ["vocabulary", "pattern types"]),
    # The table of symbologies (it needs the encoders) and what loops over it.
    ("registry", ["include/kavrel/symbology.hpp", "include/kavrel/kavrel.hpp", "src/symbology/*", "src/pattern/*"],
     ["vocabulary", "pattern types", "encoders"]),
    # The C boundary: BSTRs live here alone.
    ("boundary", ["include/kavrel/kavrel.h", "src/frame/*"], ["vocabulary", "pattern types", "encoders", "registry"]),
    # The OCR-B outlines of the human-readable text: a table of their own,
    # knowing no barcode.
    ("text", ["src/text/*"], []),
    # Pictures and fonts, over the registry; neither knows the boundary. Both
    # draw the human-readable text in OCR-B.
    ("render", ["include/kavrel/render.hpp", "src/render/*"],
     ["vocabulary", "pattern types", "encoders", "registry", "text"]),
    ("font", ["include/kavrel/font.hpp", "src/font/*"], ["vocabulary", "pattern types", "encoders", "registry", "text"]),
    # The tool: everything but the C boundary (its version is version.h).
    ("tool", ["src/cli/*"], ["vocabulary", "pattern types", "encoders", "registry", "text", "render", "font"]),
]

SOURCES = (".h", ".hpp", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    for name, patterns, _ in LAYERS:
        if any(fnmatch.fnmatch(path, p) for p in patterns):
            return name
    return None


def resolve(including, target):
    """The tree path of an include: beside the file, then include/, then src/."""
    for base in (os.path.dirname(including), "include", "src"):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def faults():
    allowed = {name: set(may) | {name} for name, _, may in LAYERS}
    out = []
    for top in ("src", "include/kavrel"):
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for n in sorted(names):
                if not n.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(folder, n), ROOT)
                layer = layer_of(path)
                if layer is None:
                    out.append("%s: in no layer of scripts/check_layers.py" % path)
                    continue
                with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    target = resolve(path, m.group(1))
                    if target is None:
                        continue  # a generated or system header outside the tree
                    other = layer_of(target)
                    if other is not None and other not in allowed[layer]:
                        line = text.count("\n", 0, m.start()) + 1
                        out.append("%s:%d: %s (%s) includes %s (%s)" % (path, line, path, layer, target, other))
    return out


def main():
    found = faults()
    for f in found:
        print(f)
    if found:
        print("check_layers.py: %d include(s) against the layering" % len(found))
        return 1
    print("check_layers.py: every include follows the layering")
    return 0


if __name__ == "__main__":
    sys.exit(main())
