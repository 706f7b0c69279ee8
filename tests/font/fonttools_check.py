# SPDX-License-Identifier: Apache-2.0
"""Loads a font with fontTools, strictly: every table decompiled, checksums
checked, and the few things the fonts promise (no table that could move or
replace a glyph, installable embedding, metrics of the line box)."""
import os
import sys

from fontTools.ttLib import TTFont


def check(path):
    font = TTFont(path, checkChecksums=2, lazy=False)
    for tag in font.keys():
        font[tag]  # decompiles; raises on a malformed table
    font.ensureDecompiled()
    problems = []
    if os.path.getsize(path) < 1024:
        problems.append("smaller than 1024 bytes, which LibreOffice ignores")
    if not font["OS/2"].fsSelection & 0x80:
        problems.append("USE_TYPO_METRICS is not set")
    expected = {"head", "hhea", "maxp", "OS/2", "hmtx", "cmap", "loca", "glyf", "name", "post", "gasp"}
    tags = set(font.keys()) - {"GlyphOrder"}
    if tags != expected:
        problems.append(f"tables {sorted(tags)}")
    if font["maxp"].tableVersion != 0x00010000:
        problems.append("maxp is not version 1.0")
    if font["OS/2"].version != 4 or font["OS/2"].fsType != 0:
        problems.append("OS/2 is not version 4 with installable embedding")
    os2, hhea = font["OS/2"], font["hhea"]
    # The line box: from the baseline (the text fonts: from below their
    # human-readable line) to the top of the bars, no line gap.
    if not (hhea.ascent == os2.sTypoAscender == os2.usWinAscent) or not (
            hhea.descent == os2.sTypoDescender == -os2.usWinDescent <= 0) or (hhea.lineGap, os2.sTypoLineGap) != (0, 0):
        problems.append("hhea, typo and win metrics differ")
    if font["post"].formatType != 3:
        problems.append("post is not format 3")
    for table in font["cmap"].tables:
        if table.format != 4 or (table.platformID, table.platEncID) not in {(0, 3), (3, 1)}:
            problems.append(f"cmap subtable {table.platformID}/{table.platEncID} format {table.format}")
    glyf = font["glyf"]
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.numberOfContours and glyph.program.getBytecode():
            problems.append(f"{name} has instructions")
    return problems


if __name__ == "__main__":
    failed = False
    for path in sys.argv[1:]:
        for problem in check(path):
            print(f"{path}: {problem}")
            failed = True
    sys.exit(1 if failed else 0)
