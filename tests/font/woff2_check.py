# SPDX-License-Identifier: Apache-2.0
"""`kavrel font --woff2` as a web developer uses it: `--all DIR --woff2`
writes each font's .woff2 beside its .ttf, and `font NAME --woff2 -o FILE`
the one font; fontTools reads every WOFF2 file back to the TrueType font's
glyphs, advances, character map and names.

  woff2_check.py KAVREL_TOOL
"""
import os
import subprocess
import sys
import tempfile

from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont


def outlines(font):
    glyphs = font.getGlyphSet()
    drawn = {}
    for name in font.getGlyphOrder():
        pen = RecordingPen()
        glyphs[name].draw(pen)
        drawn[name] = (pen.value, font["hmtx"][name])
    return drawn


def same(woff2_path, ttf_path):
    woff2, ttf = TTFont(woff2_path), TTFont(ttf_path)
    problems = []
    if woff2.flavor != "woff2":
        problems.append("not a WOFF2 file")
    if outlines(woff2) != outlines(ttf):
        problems.append("glyphs or advances differ")
    if woff2.getBestCmap() != ttf.getBestCmap():
        problems.append("character maps differ")
    if [n.toUnicode() for n in woff2["name"].names] != [n.toUnicode() for n in ttf["name"].names]:
        problems.append("names differ")
    return problems


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([tool, "font", "--all", work, "--woff2"], capture_output=True, text=True)
        if run.returncode != 0 or run.stderr:
            failures.append("font --all --woff2: status %d, %r" % (run.returncode, run.stderr))
        ttfs = sorted(f for f in os.listdir(work) if f.endswith(".ttf"))
        if not ttfs:
            failures.append("no fonts written")
        for ttf in ttfs:
            woff2 = os.path.join(work, ttf[:-4] + ".woff2")
            if not os.path.exists(woff2):
                failures.append("%s has no .woff2 beside it" % ttf)
                continue
            failures += ["%s: %s" % (woff2, p) for p in same(woff2, os.path.join(work, ttf))]
        one = os.path.join(work, "one.woff2")
        run = subprocess.run([tool, "font", "code128", "--woff2", "-o", one], capture_output=True, text=True)
        if run.returncode != 0:
            failures.append("font code128 --woff2: status %d, %r" % (run.returncode, run.stderr))
        else:
            failures += ["one.woff2: %s" % p for p in same(one, os.path.join(work, "KavrelCode128.ttf"))]
    for f in failures:
        print("FAIL", f)
    print("%d fonts, %d failures" % (len(ttfs), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
