#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Reads the human-readable line under a symbol's bars with tesseract.

  ocr_line.py PICTURE.pgm CHARACTERS    prints what tesseract reads there

The picture is a grey PGM (P5) of one symbol set in a text font. The bars
are the rows where most of the picture's dark pixels are; below them only
the long bars (EAN/UPC guards) and the line remain. Those bars are the
columns still dark just below the others' feet: they are whitened, and the
strip below is handed to tesseract as one line (--psm 7) of CHARACTERS only.
Used by the engine tests of the text fonts and by the Calc label sheet."""
import os
import subprocess
import sys
import tempfile


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P5" or fields[3] != b"255":
        raise ValueError("%s is not an 8-bit grey PGM" % path)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height]
    if len(pixels) != width * height:
        raise ValueError("%s is cut short" % path)
    return width, height, bytearray(pixels)


def write_pgm(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (width, height))
        f.write(bytes(pixels))


def line_strip(width, height, pixels):
    """The strip under the bars, the long bars whitened: (width, height, pixels)."""
    # 1 for each dark pixel, counted row by row.
    ink_map = bytes(pixels).translate(bytes(1 if v < 128 else 0 for v in range(256)))
    dark = [ink_map.count(1, y * width, (y + 1) * width) for y in range(height)]
    most = max(dark)
    if most == 0:
        raise ValueError("a blank picture")
    # The bars: the longest run of rows dark across much of the symbol.
    best, run_start, bottom = 0, None, None
    for y in range(height + 1):
        if y < height and dark[y] >= 0.3 * most:
            run_start = y if run_start is None else run_start
            continue
        if run_start is not None and y - run_start > best:
            best, bottom = y - run_start, y - 1
        run_start = None
    # The row just below the bars' feet lies in the gap above the line: what
    # is dark there is a long bar (with its grey edges).
    probe = bottom + 1
    if probe >= height:
        raise ValueError("nothing under the bars")
    keep = bytearray(pixels)
    row = pixels[probe * width:(probe + 1) * width]
    long_bar = [v < 128 for v in row]
    for x in range(width):
        if row[x] < 250 and ((x > 0 and row[x - 1] < 128) or (x + 1 < width and row[x + 1] < 128)):
            long_bar[x] = True
    for x in range(width):
        if long_bar[x]:
            for y in range(probe, height):
                keep[y * width + x] = 255
    kept = bytes(keep).translate(bytes(1 if v < 128 else 0 for v in range(256)))
    rows = [y for y in range(probe, height) if kept.count(1, y * width, (y + 1) * width)]
    if not rows:
        raise ValueError("no ink under the bars")
    top, last = rows[0], rows[-1]
    ink = last - top + 1
    # Large print shrunk (each output pixel the mean of a k x k block) to at
    # most 36 rows of ink, where tesseract reads best; a white border of the
    # ink's height around it.
    k = max(1, -(-ink // 36))
    pad = 12
    out_w = width // k + 2 * pad
    out_h = ink // k + 2 * pad
    out = bytearray([255]) * (out_w * out_h)
    for y in range(ink // k):
        for x in range(width // k):
            total = 0
            for dy in range(k):
                base = (top + y * k + dy) * width + x * k
                total += sum(keep[base:base + k])
            out[(pad + y) * out_w + pad + x] = total // (k * k)
    return out_w, out_h, out


def read_line(path, characters):
    width, height, pixels = read_pgm(path)
    w, h, strip = line_strip(width, height, pixels)
    with tempfile.TemporaryDirectory() as tmp:
        strip_path = os.path.join(tmp, "line.pgm")
        write_pgm(strip_path, w, h, strip)
        # One thread: tesseract's own threads only fight the test run's
        # parallel jobs (on a loaded machine one line took minutes).
        run = subprocess.run(["tesseract", strip_path, "stdout", "--psm", "7", "-c",
                              "tessedit_char_whitelist=" + characters],
                             capture_output=True, text=True, timeout=120,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    if run.returncode != 0:
        raise RuntimeError("tesseract failed: " + run.stderr)
    return run.stdout.strip()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    print(read_line(sys.argv[1], sys.argv[2]))
