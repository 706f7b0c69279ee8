# SPDX-License-Identifier: Apache-2.0
"""The Python package against the tool: the same glyph strings for a table of
texts through every named function, the exports by name, refusals, Latin-1
and bytes. KAVREL_LIBRARY names the library under test, KAVREL_TOOL the
tool (without it the comparisons with the tool are skipped, as over an
installed package)."""

import os
import subprocess

import pytest

import kavrel

TOOL = os.environ.get("KAVREL_TOOL")

# (function, its options, the tool's command and options, the text)
CASES = [
    ("code39", {}, ["code39"], "CODE-39 $/+%"),
    ("code39", {"full_ascii": True}, ["code39", "--full-ascii"], "abc\x01"),
    ("code39", {"full_ascii": True, "check": True}, ["code39", "--full-ascii", "--check"], "Kavrel"),
    ("code128", {}, ["code128"], "ABC-123 abc"),
    ("code128", {}, ["code128"], "0123456789012"),
    ("i2of5", {}, ["i2of5"], "12345"),
    ("i2of5", {"check": False}, ["i2of5", "--no-check"], "123456"),
    ("itf14", {}, ["itf14"], "1540014128876"),
    ("postnet", {}, ["postnet"], "12345"),
    ("codabar", {}, ["codabar"], "40156"),
    ("upca", {}, ["upca"], "03600029145"),
    ("upce", {}, ["upce"], "123456"),
    ("ean13", {}, ["ean13"], "400638133393"),
    ("ean8", {}, ["ean8"], "9638507"),
    ("ean2", {}, ["ean2"], "12"),
    ("ean5", {}, ["ean5"], "52495"),
    ("isbn", {}, ["isbn"], "978-0-306-40615-7"),
    ("gs1128", {}, ["gs1-128"], "(01)09501101530003(17)270101(10)ABC123"),
    ("imb", {}, ["imb"], "01234567094987654321"),
    ("imb", {"routing": "01234"}, ["imb"], "01234567094987654321"),
    ("qrcode", {}, ["qrcode"], "HELLO WORLD"),
    ("qrcode", {"level": "H"}, ["qrcode", "--level", "H"], "HELLO WORLD"),
    ("gs1dl", {}, ["qrcode", "--gs1-dl"], "(01)09501101530003(10)ABC123"),
    ("gs1dl", {"domain": "example.com"}, ["qrcode", "--gs1-dl", "--domain", "example.com"], "(01)09501101530003"),
    ("gs1dl", {"domain": b"https://example.com/shop"}, ["qrcode", "--gs1-dl", "--domain", "https://example.com/shop"],
     "(01)09501101530003(17)270101"),
    ("microqr", {}, ["microqr"], "HELLO 123"),
    ("microqr", {"level": "L"}, ["microqr", "--level", "L"], "12345"),
    ("datamatrix", {}, ["datamatrix"], "HELLO 123"),
    ("gs1datamatrix", {}, ["gs1-datamatrix"], "(01)09501101530003(10)ABC"),
    # The glyph strings for Kavrel EAN UPC Text.
    ("ean13text", {}, ["ean13", "--text-font"], "400638133393"),
    ("upcatext", {}, ["upca", "--text-font"], "03600029145"),
    ("upcetext", {}, ["upce", "--text-font"], "425261"),
]


def tool(args, text):
    run = subprocess.run([TOOL] + args + ["--", text], capture_output=True, check=True)
    return run.stdout.removesuffix(b"\n")


@pytest.mark.skipif(not TOOL, reason="KAVREL_TOOL names no tool")
@pytest.mark.parametrize("name,options,args,text", CASES)
def test_agrees_with_the_tool(name, options, args, text):
    fn = getattr(kavrel, name)
    got = fn(text, **options)
    assert isinstance(got, str)
    # The routing code is a further part of the tool's text.
    assert got.encode("latin-1") == tool(args, text + ("-" + options["routing"] if "routing" in options else ""))
    # bytes in, bytes out: the same glyphs
    assert fn(text.encode("latin-1"), **options) == got.encode("latin-1")


def test_every_named_function_is_in_the_table():
    assert {c[0] for c in CASES} == {row[0] for row in kavrel._exports.FUNCTIONS} - {"gs1128text", "hri", "checkdigit"}


@pytest.mark.parametrize("export", kavrel.exports())
def test_every_export_by_name(export):
    texts = kavrel._exports.TEXT_ARGUMENTS.get(export, ())
    options = [b"" if a in texts else 0 for a in dict(kavrel._exports.EXPORTS)[export]]
    data = b"(01)09501101530003" if "GS1" in export else b"12345678901234567890" if export == "KV_IMb" else b"0123456"
    if export in ("KV_UPCA",):
        data = b"03600029145"
    try:
        out = kavrel.call(export, data, *options)
    except kavrel.KavrelError as e:
        assert export in str(e)
    else:
        assert isinstance(out, bytes) and out


def test_the_human_readable_line():
    assert kavrel.hri("400638133393", symbology="ean13") == "4 006381 333931"
    with pytest.raises(kavrel.KavrelError, match="symbology='nope'"):
        kavrel.hri("1", symbology="nope")
    assert kavrel.checkdigit("400638133393") == "1"


def test_refusals_name_the_export():
    for fn, text in [(kavrel.ean13, "12"), (kavrel.upca, "ABC"), (kavrel.gs1128, "(99")]:
        with pytest.raises(kavrel.KavrelError, match=fn.export):
            fn(text)
    with pytest.raises(kavrel.KavrelError, match="full_ascii"):
        kavrel.code39("A", check=True)
    with pytest.raises(kavrel.KavrelError, match="level"):
        kavrel.qrcode("A", level=7)
    with pytest.raises(kavrel.KavrelError, match="KV_GS1DigitalLinkDomain"):
        kavrel.gs1dl("(01)09501101530003", domain="example.com:8080")  # no plain host name
    with pytest.raises(kavrel.KavrelError, match="zero byte"):
        kavrel.gs1dl("(01)09501101530003", domain="example.com\0")
    with pytest.raises(kavrel.KavrelError, match="not an encoder export"):
        kavrel.call("KavrelSquareRoot", b"4")
    with pytest.raises(TypeError):
        kavrel.code128("A", check=True)


def test_latin1_and_beyond():
    # Latin-1 characters are their own bytes, as Calc hands them.
    assert kavrel.code128("Grüße").encode("latin-1") == kavrel.code128("Grüße".encode("latin-1"))
    assert kavrel.code128("Grüße") != kavrel.code128("Grüße".encode("utf-8")).decode("latin-1")
    with pytest.raises(kavrel.KavrelError, match=r"character 3 .*U\+20AC.* beyond Latin-1"):
        kavrel.code128("ab€c")


def test_texts_with_zero_bytes_and_long_texts():
    # The exports end a text at a zero byte: refused, not cut short.
    with pytest.raises(kavrel.KavrelError, match="byte 2 .* zero byte"):
        kavrel.code128(b"A\x00B")
    long = b"0123456789" * 500
    assert kavrel.code128(long) == kavrel.call("KV_Code128", long)
