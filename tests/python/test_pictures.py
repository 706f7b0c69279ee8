# SPDX-License-Identifier: Apache-2.0
"""The package's pictures and fonts as a user meets them: every PNG and SVG
read back by two real decoders (zxing-cpp's ZXingReader and zbar's zbarimg;
an SVG rasterised by librsvg first), the fonts parsed by fontTools and the
same bytes as `kavrel font` writes, and the tool's refusals as exceptions
with its reason."""

import io
import os
import subprocess

import pytest
from fontTools.ttLib import TTFont

import kavrel


def rasterised(kind, data, folder):
    """The picture as a PNG file the decoders read."""
    path = os.path.join(folder, "symbol.png")
    if kind == "png":
        with open(path, "wb") as f:
            f.write(data)
    else:
        # 600 dpi: the SVG's size is in millimetres.
        subprocess.run(["rsvg-convert", "--background-color", "white", "--dpi-x", "600", "--dpi-y", "600",
                        "--output", path], input=data, check=True, stderr=subprocess.DEVNULL)
    return path


def zxing(path, fmt):
    run = subprocess.run(["ZXingReader", "-bytes", "-format", fmt, path], capture_output=True)
    return run.stdout


def zbar(path):
    run = subprocess.run(["zbarimg", "-q", "--raw", path], capture_output=True)
    return run.stdout.removesuffix(b"\n")


# (symbology, text, options, ZXingReader's format, what both read; zbar None:
# zbar does not read it, or not as bytes)
SYMBOLS = [
    ("code128", "ABC-123 abc", {}, "Code128", b"ABC-123 abc", True),
    # A str as its characters, in Latin-1; bytes as they are.
    ("code128", "Grüße", {"module": 4}, "Code128", "Grüße".encode("latin-1"), False),
    ("code128", "Grüße".encode("utf-8"), {}, "Code128", "Grüße".encode("utf-8"), False),
    ("code128", "/orders/123", {}, "Code128", b"/orders/123", True),
    ("code39", "CODE-39", {"height": 20}, "Code39", b"CODE-39", True),
    ("itf14", "1540014128876", {}, "ITF", b"15400141288763", True),
    ("ean13", "400638133393", {"text": True}, "EAN-13", b"4006381333931", True),
    ("upca", "03600029145", {"quiet": 12}, "UPC-A", b"036000291452", False),
    ("qrcode", "HELLO WORLD", {"level": "H"}, "QRCode", b"HELLO WORLD", True),
    ("datamatrix", "HELLO 123", {"module": 5}, "DataMatrix", b"HELLO 123", False),
]


@pytest.mark.parametrize("kind", ["png", "svg"])
@pytest.mark.parametrize("symbology,text,options,fmt,read,by_zbar", SYMBOLS)
def test_pictures_read_back(kind, symbology, text, options, fmt, read, by_zbar, tmp_path):
    data = getattr(kavrel, kind)(symbology, text, **options)
    assert isinstance(data, bytes)
    assert data.startswith(b"\x89PNG\r\n\x1a\n" if kind == "png" else b"<?xml")
    path = rasterised(kind, data, str(tmp_path))
    assert zxing(path, fmt) == read
    if by_zbar:
        assert zbar(path) == read


def test_a_picture_written_to_a_path(tmp_path):
    for kind in ("png", "svg"):
        target = tmp_path / ("label." + kind)
        assert getattr(kavrel, kind)("ean8", "9638507", target) is None
        assert target.read_bytes() == getattr(kavrel, kind)("ean8", "9638507")
    # A text that begins with "-" is a text, not an option.
    data = kavrel.png("code128", "-5 %")
    assert zxing(rasterised("png", data, str(tmp_path)), "Code128") == b"-5 %"


@pytest.mark.parametrize("call,says", [
    # The tool's own reasons: an unreadable symbol is refused, never drawn silently.
    (lambda: kavrel.png("code39", "AB;C"), "left out 1 character"),
    (lambda: kavrel.svg("ean13", "12"), "ean13"),
    (lambda: kavrel.png("code128", "A", module=0), "--module"),
    (lambda: kavrel.png("code128", "A", bogus=True), "unknown option '--bogus'"),
    (lambda: kavrel.png("nosuch", "A"), "nosuch"),
    (lambda: kavrel.png("code128", "€"), "U+20AC"),
    (lambda: kavrel.png("code128", b"A\0B"), "zero byte"),
    (lambda: kavrel.png("--help", "A"), "command name"),
    (lambda: kavrel.font("nosuch"), "no font is called 'nosuch'"),
    (lambda: kavrel.font("code128", reduce_dots=3, dpi=300), "no width"),
    (lambda: kavrel.font("code128", reduce_dots=1), "--dpi"),
])
def test_refusals_say_why(call, says):
    with pytest.raises(kavrel.KavrelError) as e:
        call()
    assert says in str(e.value)


# (font, options, the tool's arguments, the family fontTools reads)
FONTS = [
    ("code128", {}, [], "Kavrel Code 128"),
    ("upca", {"reduce": 12}, ["--reduce", "12"], "Kavrel EAN UPC R12"),
    ("code128", {"reduce_dots": 1, "dpi": 300}, ["--reduce-dots", "1", "--dpi", "300"], "Kavrel Code 128 D1 300"),
    ("code39", {"wide": 2.5, "height": 30}, ["--wide", "2.5", "--height", "30"], "Kavrel Code 39 Ratio 2.5 H30"),
    ("matrix", {}, [], "Kavrel Matrix"),
]


@pytest.mark.parametrize("name,options,args,family", FONTS)
def test_fonts_are_the_tools(name, options, args, family, tmp_path):
    data = kavrel.font(name, **options)
    target = tmp_path / "tool.ttf"
    subprocess.run([kavrel.tool_path(), "font", name] + args + ["-o", str(target)], check=True,
                   stdout=subprocess.DEVNULL)
    assert data == target.read_bytes()
    font = TTFont(io.BytesIO(data))
    assert font["name"].getDebugName(1) == family
    assert len(font.getGlyphOrder()) > 2 and font.getBestCmap()


def test_woff2_holds_the_same_font(tmp_path):
    ttf = TTFont(io.BytesIO(kavrel.font("ean13")))
    woff2 = TTFont(io.BytesIO(kavrel.font("ean13", woff2=True)))
    assert woff2.flavor == "woff2"
    assert woff2.getGlyphOrder() == ttf.getGlyphOrder()
    assert woff2.getBestCmap() == ttf.getBestCmap()
    assert woff2["hmtx"].metrics == ttf["hmtx"].metrics
    target = tmp_path / "f.woff2"
    assert kavrel.font("ean13", target, woff2=True) is None
    assert TTFont(str(target)).flavor == "woff2"
