#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""The wide-to-narrow ratio of Code 39, Codabar and Interleaved 2 of 5,
measured: random symbols drawn with wide elements of 2, 2.5 and 3 modules at
2, 2.5 and 3 pixels a module, blurred and noised the way a print scanned
again is, and read by zxing-cpp (ZXingReader) and zbar (zbarimg).

Two routes to the picture:
- "picture": the tool's own picture (`--png`, `--module 1`, the element runs
  read back from it) rasterised at the fractional module with each pixel
  the share of it the bars cover, as a printer's raster image processor does;
- "font": the glyph string set in the font of that ratio (`kavrel font
  --wide`) by HarfBuzz (hb-view) at the size that gives the module, as a text
  engine does.
Then each picture is blurred (a Gaussian of sigma 0.5 px) and given Gaussian
noise (sigma 10 of 255), with a seed of its own.

Usage: bench/wide_ratio.py KAVREL [STRINGS] [WORK_DIR]   (KAVREL_ROUTES=picture,font)
Prints a table of read rates, zxing-cpp / zbar, per symbology, route, ratio
and module. A measurement, not a test: it takes a minute or two.
Needs python3-numpy, imagemagick (convert), libharfbuzz-bin, zxing-cpp-tools,
zbar-tools.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import zlib

import numpy as np

KAVREL = sys.argv[1]
STRINGS = int(sys.argv[2]) if len(sys.argv) > 2 else 20
WORK = sys.argv[3] if len(sys.argv) > 3 else os.path.join(os.environ.get("TMPDIR", "/tmp"), "kavrel-wide-ratio")
RATIOS = (2.0, 2.5, 3.0)
MODULES = (2.0, 2.5, 3.0)
BLUR, NOISE = 0.5, 10.0
ROUTES = os.environ.get("KAVREL_ROUTES", "picture,font").split(",")
rng = random.Random(25)

SYMBOLOGIES = [
    # command, font key, ZXingReader format, zbar symbology, data maker
    ("code39", "code39", "Code39", "CODE-39",
     lambda: "".join(rng.choice("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.$/+%") for _ in range(rng.randint(4, 12)))),
    ("codabar", "codabar", "Codabar", "CODABAR",
     lambda: "".join(rng.choice("0123456789-$:/.+") for _ in range(rng.randint(4, 12)))),
    ("i2of5", "itf", "ITF", "I2/5", lambda: "".join(rng.choice("0123456789") for _ in range(rng.choice([5, 7, 9, 11])))),
]


def run(argv, **kw):
    return subprocess.run(argv, check=True, capture_output=True, **kw)


def read_pgm(path):
    raw = open(path, "rb").read()
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", raw)
    w, h = int(m.group(1)), int(m.group(2))
    return np.frombuffer(raw[m.end():m.end() + w * h], dtype=np.uint8).reshape(h, w)


def write_pgm(path, image):
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (image.shape[1], image.shape[0]) + image.astype(np.uint8).tobytes())


def runs(command, data):
    """The symbol's runs (dark, modules) at 1 px a module and wide 3: 1 and 3
    are the narrow and wide elements, the quiet zones the rest."""
    png = os.path.join(WORK, "runs.png")
    run([KAVREL, command, "--png", png, "--module", "1", "--wide", "3", "--", data])
    run(["convert", png, png[:-4] + ".pgm"])
    row = read_pgm(png[:-4] + ".pgm")[10]
    out, start = [], 0
    for x in range(1, len(row) + 1):
        if x == len(row) or (row[x] < 128) != (row[start] < 128):
            out.append((row[start] < 128, x - start))
            start = x
    return out


def rasterise(element_runs, ratio, module_px):
    """A 70-row picture of the runs, wide elements `ratio` modules, each pixel
    the share of it left white."""
    edges, x = [], 0.0
    for dark, n in element_runs:
        width = ratio if n == 3 and dark is not None else float(n)
        if n not in (1, 3):
            width = float(n)  # a quiet zone
        edges.append((dark, x * module_px, (x + width) * module_px))
        x += width
    width_px = int(np.ceil(x * module_px))
    row = np.zeros(width_px)
    for dark, a, b in edges:
        if not dark:
            continue
        for p in range(int(a), min(width_px, int(np.ceil(b)))):
            row[p] += max(0.0, min(b, p + 1) - max(a, p))
    return 255.0 * (1.0 - np.tile(row, (70, 1)))


def degrade(image, seed):
    """A Gaussian blur of sigma BLUR px along the rows, then noise of sigma NOISE."""
    radius = 3
    k = np.exp(-0.5 * (np.arange(-radius, radius + 1) / BLUR) ** 2)
    k /= k.sum()
    padded = np.pad(image, ((0, 0), (radius, radius)), mode="edge")
    blurred = np.stack([np.convolve(r, k, mode="valid") for r in padded])
    noisy = blurred + np.random.default_rng(seed).normal(0, NOISE, blurred.shape)
    # White margins above and below the bars, as on paper.
    out = np.full((blurred.shape[0] + 40, blurred.shape[1] + 40), 255.0)
    out[20:-20, 20:-20] = noisy
    return np.clip(out, 0, 255)


def font_picture(key, command, data, ratio, module_px, path):
    """The glyph string set by hb-view in the font of the ratio."""
    font = os.path.join(WORK, "%s-%g.ttf" % (key, ratio))
    if not os.path.exists(font):
        run([KAVREL, "font", key, "--wide", "%g" % ratio, "-o", font])
    glyphs = run([KAVREL, command, "--", data]).stdout.rstrip(b"\n")
    # A module is 1/50 of the em: the em in pixels is 50 modules.
    size = 50 * module_px
    png = path[:-4] + ".png"
    run(["hb-view", "--font-size=%g" % size, "--margin=0", "--background=#ffffff", "--foreground=#000000",
         "-O", "png", "-o", png, font, " " + glyphs.decode("latin-1") + " "])
    run(["convert", png, "-colorspace", "gray", "-depth", "8", path])
    image = read_pgm(path).astype(float)
    middle = image.shape[0] // 2
    return image[max(0, middle - 35):middle + 35]


def decode(files, fmt):
    zxing = {}
    name = None
    for paths in [files[i:i + 200] for i in range(0, len(files), 200)]:
        done = subprocess.run(["ZXingReader", "-format", fmt] + paths, capture_output=True)
        if len(paths) == 1:  # no "File:" line for a single file
            name = paths[0]
            zxing[name] = []
        for line in done.stdout.decode("utf-8", "replace").splitlines():
            key, _, value = line.partition(":")
            value = value.strip()
            if key == "File":
                name = value
                zxing[name] = []
            elif key == "Text" and name:
                zxing[name].append(value.strip('"'))
    zbar = {}
    out = subprocess.run(["zbarimg", "--xml", "-q"] + files, capture_output=True).stdout.decode("utf-8", "replace")
    for href, body in re.findall(r"<source href='([^']*)'>(.*?)</source>", out, re.S):
        zbar[href] = [re.sub(r"^<!\[CDATA\[|\]\]>$", "", d) for d in re.findall(r"<data[^>]*>(.*?)</data>", body, re.S)]
    return zxing, zbar


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    rows = []
    for command, key, fmt, zbar_name, maker in SYMBOLOGIES:
        datas = [maker() for _ in range(STRINGS)]
        # What each decoder reads: the tool's own checked reading of a clean picture.
        shapes = [runs(command, d) for d in datas]
        cleans = []
        for i, shape in enumerate(shapes):
            cleans.append(os.path.join(WORK, "clean-%s-%02d.pgm" % (command, i)))
            write_pgm(cleans[-1], rasterise(shape, 3.0, 3.0))
        zx, zb = decode(cleans, fmt)
        expected = [((zx.get(c) or [None])[0], (zb.get(c) or [None])[0]) for c in cleans]
        for route in ROUTES:
            for ratio in RATIOS:
                for module_px in MODULES:
                    files = []
                    for i, (d, shape) in enumerate(zip(datas, shapes)):
                        path = os.path.join(WORK, "%s-%s-%g-%g-%02d.pgm" % (command, route, ratio, module_px, i))
                        image = rasterise(shape, ratio, module_px) if route == "picture" else \
                            font_picture(key, command, d, ratio, module_px, path)
                        write_pgm(path, degrade(image, zlib.crc32(path.encode())))
                        files.append(path)
                    zx, zb = decode(files, fmt)
                    zx_ok = sum(1 for f, (ex, _) in zip(files, expected) if ex is not None and ex in zx.get(f, []))
                    zb_ok = sum(1 for f, (_, ex) in zip(files, expected) if ex is not None and ex in zb.get(f, []))
                    rows.append((command, route, ratio, module_px, zx_ok, zb_ok, len(files)))
                    print("%-8s %-7s ratio %-3g %-3g px: zxing %2d/%d, zbar %2d/%d" %
                          (command, route, ratio, module_px, zx_ok, len(files), zb_ok, len(files)), flush=True)
    return rows


if __name__ == "__main__":
    main()
