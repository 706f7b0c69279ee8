#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Kavrel.oxt in a real Calc: installed with unopkg into a profile of the
test's own, a sheet of formulas recalculated headless and converted to CSV,
every cell compared with what the tool prints for the same text; a sheet of
labels in the project's fonts printed to PDF, its fonts listed and every
symbol read back; and removed again leaving the profile's extensions as they
were.

  calc_test.py install  --work DIR --oxt Kavrel.oxt
  calc_test.py formulas --work DIR --kavrel PATH --library libkavrel.so
  calc_test.py pdf      --work DIR --fonts FONT_DIR --example labels.fods
  calc_test.py wizard   --work DIR --table office/pythonpath   (under the system's python3)
  calc_test.py remove   --work DIR
  calc_test.py absent   --work DIR   (after formulas, the extension gone from the office)

--machine-extensions lets the office see the machine's bundled extensions,
which it otherwise does not.

The steps share the profile in DIR/profile: ctest runs install first and
remove last (a fixture). The Debian package check runs formulas on a fresh
profile with libreoffice-kavrel installed, and absent once it is purged.
"""

import argparse
import ctypes
import json
import os
import shutil
import subprocess
import sys
from dataclasses import dataclass
from typing import Optional, Tuple, Union

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import office  # noqa: E402
import printed  # noqa: E402
# The OCR pass over a text font's line (tests/font/ocr_line.py, tesseract).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "font"))
import ocr_line  # noqa: E402
from office import ADDIN, Office  # noqa: E402

# What a case expects of its cell.
GLYPHS = "the tool's glyph string"   # the cell equals what the tool prints
REFUSED = "refused"                  # the tool prints no glyphs; the cell is #VALUE!
UNENCODABLE = "not encodable"        # no bytes for it: the cell is #VALUE!
INVALID = "invalid option"           # the cell is Err:502
EMPTY = "empty"                      # the cell is empty, no error


class Literal(str):
    """Data written into the formula itself rather than into a cell."""


@dataclass(frozen=True)
class Case:
    name: str
    function: str
    data: Union[str, float, None]     # a text cell, a number cell, or an empty cell
    options: Tuple[str, ...] = ()     # the formula's further arguments
    tool: Tuple[str, ...] = ()        # the tool's options for the same
    expect: str = GLYPHS
    tool_refuses: bool = True         # REFUSED: the tool refuses it too (it takes full
                                      # UPC/EAN codes, check digit verified; the export does not)
    export_args: Tuple[int, ...] = ()  # the export's 16-bit options, where it is called itself


TOOL = {"KV_EAN13TEXT": "ean13", "KV_UPCATEXT": "upca", "KV_UPCETEXT": "upce", "KV_CODE39": "code39", "KV_CODE128": "code128", "KV_I2OF5": "i2of5",
        "KV_POSTNET": "postnet", "KV_CODABAR": "codabar", "KV_UPCA": "upca",
        "KV_UPCE": "upce", "KV_EAN13": "ean13", "KV_EAN8": "ean8",
        "KV_ITF14": "itf14", "KV_ISBN": "isbn", "KV_GS1128": "gs1-128", "KV_GS1128TEXT": "gs1-128",
        "KV_IMB": "imb", "KV_DATAMATRIX": "datamatrix", "KV_GS1DATAMATRIX": "gs1-datamatrix",
        "KV_GS1DL": "qrcode"}
# Functions that the tool has no command for are checked against the export
# itself, called here through ctypes.
EXPORT = {"KV_CHECKDIGIT": "KV_CheckDigit", "KV_QRCODE": "KV_QRCode", "KV_MICROQR": "KV_MicroQR", "KV_GS1128": "KV_GS1128", "KV_GS1128TEXT": "KV_GS1128Text", "KV_ITF14": "KV_ITF14", "KV_EAN2": "KV_EAN2", "KV_EAN5": "KV_EAN5", "KV_ISBN": "KV_ISBN"}

CASES = (
    Case("code 39", "KV_CODE39", "CODE39"),
    Case("code 39 leaves lower case out", "KV_CODE39", "code 39"),
    Case("code 39 full ASCII with check", "KV_CODE39", "Code-39 %", ("1", "1"), ("--full-ascii", "--check")),
    Case("code 39 full ASCII, check left out", "KV_CODE39", "a$b", ("TRUE()",), ("--full-ascii",)),
    Case("code 39 options in the formula", "KV_CODE39", Literal("CODE39"), ("TRUE()", "TRUE()"),
         ("--full-ascii", "--check")),
    Case("code 39 check needs full ASCII", "KV_CODE39", "CODE39", ("0", "1"), expect=INVALID),
    Case("code 39 option not TRUE/FALSE", "KV_CODE39", "CODE39", ('"yes"',), expect=INVALID),
    Case("code 128", "KV_CODE128", "A1234"),
    Case("code 128 Latin-1 text", "KV_CODE128", "Müller Straße 5 ½"),
    Case("code 128 ready-made plan", "KV_CODE128", "/hA/c1234", tool=("--plan",)),
    Case("code 128 number", "KV_CODE128", 0.0),
    Case("code 128 fraction", "KV_CODE128", 12.5),
    Case("code 128 number of 16 digits", "KV_CODE128", 1234567890123456.0),
    # Calc hands it over as "1.23456789012346E+019": its digits are lost.
    Case("code 128 number of 20 digits", "KV_CODE128", 12345678901234567890.0, expect=UNENCODABLE),
    Case("code 128 character outside Latin-1", "KV_CODE128", "Ωmega", expect=UNENCODABLE),
    Case("code 128 euro sign", "KV_CODE128", "5 €", expect=UNENCODABLE),
    Case("code 39 full ASCII Latin-1 left out", "KV_CODE39", "Café", ("TRUE()",), ("--full-ascii",)),
    Case("code 39 full ASCII outside Latin-1", "KV_CODE39", "Ωmega", ("TRUE()",), ("--full-ascii",),
         expect=UNENCODABLE),
    Case("code 128 empty cell", "KV_CODE128", None, expect=EMPTY),
    # KV_HRI(symbology; text): its case's options are the symbology, its tool
    # the command and --hri.
    Case("human-readable line of an EAN-13", "KV_HRI", "400638133393", ('"ean13"',), ("ean13", "--hri")),
    Case("human-readable line of a full EAN-13", "KV_HRI", "4006381333931", ('"EAN13"',), ("ean13", "--hri")),
    Case("human-readable line of an ISBN", "KV_HRI", "0-201-37962-7", ('"isbn"',), ("isbn", "--hri")),
    Case("human-readable line of an ITF-14", "KV_HRI", "1540014128876", ('"itf14"',), ("itf14", "--hri")),
    Case("human-readable line, wrong check digit", "KV_HRI", "4006381333932", ('"ean13"',), ("ean13", "--hri"),
         expect=REFUSED),
    Case("human-readable line, no such symbology", "KV_HRI", "400638133393", ('"ean14"',), expect=INVALID),
    Case("check digit of a GTIN-13", "KV_CHECKDIGIT", "400638133393"),
    Case("check digit of an SSCC", "KV_CHECKDIGIT", "00614141123456789"),
    Case("check digit of a wrong length", "KV_CHECKDIGIT", "1234", expect=REFUSED),
    # The glyph strings for Kavrel EAN UPC Text, as the tool's --text-font gives them.
    Case("ean-13 for the text font", "KV_EAN13TEXT", "400638133393", tool=("--text-font",)),
    Case("upc-a for the text font", "KV_UPCATEXT", "03600029145", tool=("--text-font",)),
    Case("upc-e for the text font", "KV_UPCETEXT", "425261", tool=("--text-font",)),
    Case("ean-13 for the text font, not digits", "KV_EAN13TEXT", "40063813339x", tool=("--text-font",),
         expect=REFUSED),
    Case("gs1-128", "KV_GS1128", "(01)09501101530003(17)270101(10)ABC123"),
    Case("gs1-128 in square brackets", "KV_GS1128", "[01]09501101530003[10]A1"),
    Case("gs1-128 wrong check digit", "KV_GS1128", "(01)09501101530004", expect=REFUSED),
    Case("gs1-128 human-readable line", "KV_GS1128TEXT", "(01)09501101530003(17)270101(10)ABC123",
         tool=("--text",)),
    Case("gs1-128 line of a refused text", "KV_GS1128TEXT", "(99)", tool=("--text",), expect=REFUSED),
    Case("interleaved 2 of 5 with check", "KV_I2OF5", "1234567"),
    Case("interleaved 2 of 5 number, no check", "KV_I2OF5", 1234.0, ("0",), ("--no-check",)),
    Case("interleaved 2 of 5 FALSE", "KV_I2OF5", "00123", ("FALSE()",), ("--no-check",)),
    Case("postnet", "KV_POSTNET", "12345"),
    Case("postnet number", "KV_POSTNET", 123456789.0),
    Case("codabar", "KV_CODABAR", "40156"),
    Case("upc-a keeps the leading zero of a text", "KV_UPCA", "01234567890"),
    Case("upc-a number", "KV_UPCA", 12345678901.0),
    Case("upc-a too short", "KV_UPCA", "123", expect=REFUSED),
    Case("upc-a number too short", "KV_UPCA", 1234567890.0, expect=REFUSED),
    Case("upc-a empty cell", "KV_UPCA", None, expect=EMPTY),
    Case("upc-e", "KV_UPCE", "123456"),
    Case("upc-e too short", "KV_UPCE", "12345", expect=REFUSED),
    # The export draws it; the tool says 910764 is its form, with status 1.
    Case("upc-e not zero-suppressed", "KV_UPCE", "910706", expect=REFUSED, tool_refuses=False),
    Case("ean-13", "KV_EAN13", "590123412345"),
    Case("ean-13 number", "KV_EAN13", 400638133393.0),
    Case("ean-13 first not a digit", "KV_EAN13", "A90123412345", expect=REFUSED),
    Case("ean-8", "KV_EAN8", "9638507"),
    Case("ean-8 with its check digit", "KV_EAN8", "96385074", expect=REFUSED, tool_refuses=False),
    Case("itf-14 of 13 digits", "KV_ITF14", "1234567890123"),
    Case("itf-14 number", "KV_ITF14", 1234567890123.0),
    Case("itf-14 wrong check digit", "KV_ITF14", "12345678901230", expect=REFUSED),
    Case("ean-2", "KV_EAN2", "12"),
    Case("ean-2 of 3 digits", "KV_EAN2", "123", expect=REFUSED),
    Case("ean-5", "KV_EAN5", "52495"),
    Case("isbn-13 with hyphens", "KV_ISBN", "978-0-306-40615-7"),
    Case("isbn-10", "KV_ISBN", "0-306-40615-2"),
    Case("isbn wrong check character", "KV_ISBN", "0-306-40615-3", expect=REFUSED),
    Case("qr code of a URL", "KV_QRCODE", "https://example.com/a?b=1", export_args=(1,)),
    Case("qr code at level H", "KV_QRCODE", "https://example.com/a?b=1", ("3",), export_args=(3,)),
    Case("qr code of a Latin-1 text", "KV_QRCODE", "Müller Straße 5 ½", ("0",), export_args=(0,)),
    Case("qr code level 4", "KV_QRCODE", "x", ("4",), expect=INVALID),
    Case("qr code level not a number", "KV_QRCODE", "x", ('"H"',), expect=INVALID),
    Case("micro qr of digits at level L", "KV_MICROQR", "12345", ("0",), export_args=(0,)),
    Case("micro qr at the default level", "KV_MICROQR", "HELLO 123", export_args=(1,)),
    Case("micro qr has no level H", "KV_MICROQR", "1", ("3",), expect=REFUSED),
    Case("gs1 digital link", "KV_GS1DL", "(01)09501101530003(10)ABC123(17)270101", tool=("--gs1-dl",)),
    Case("gs1 digital link without its key", "KV_GS1DL", "(10)ABC123", tool=("--gs1-dl",), expect=REFUSED),
    Case("gs1 digital link at the brand's domain", "KV_GS1DL", "(01)09501101530003(10)ABC123", ('"example.com"',),
         ("--gs1-dl", "--domain", "example.com")),
    Case("gs1 digital link with a path prefix", "KV_GS1DL", "(01)09501101530003", ('"https://example.com/p"',),
         ("--gs1-dl", "--domain", "https://example.com/p")),
    Case("gs1 digital link, empty domain", "KV_GS1DL", "(01)09501101530003", ('""',), ("--gs1-dl",)),
    Case("gs1 digital link, a port is no plain host", "KV_GS1DL", "(01)09501101530003", ('"example.com:80"',),
         ("--gs1-dl", "--domain", "example.com:80"), expect=REFUSED),
    Case("imb in one cell", "KV_IMB", "01234567094987654321-01234567891"),
    Case("imb without routing code", "KV_IMB", "01234567094987654321"),
    Case("imb routing code apart", "KV_IMB", "01234567094987654321", ('"01234-5678-91"',),
         ("--routing", "01234-5678-91")),
    Case("imb routing code as a number keeps its ZIP Code's zero", "KV_IMB", "01234567094987654321", ("1234",),
         ("--routing", "01234")),
    Case("imb routing code empty", "KV_IMB", "01234567094987654321", ('""',)),
    Case("imb second digit above 4", "KV_IMB", "05234567094987654321", expect=REFUSED),
    Case("imb routing code of 4 digits", "KV_IMB", "01234567094987654321", ('"0123"',), ("--routing", "0123"),
         expect=REFUSED),
    # The lines of Kavrel Matrix joined by CR LF, as the tool prints them.
    Case("data matrix", "KV_DATAMATRIX", "Hello, World"),
    # (The tool takes the bytes of a text, UTF-8 marked by --utf8; Calc hands
    # the function Latin-1: their symbols of a non-ASCII text differ.)
    Case("data matrix of a part number", "KV_DATAMATRIX", "Part 4711/0815 - Rev. C"),
    Case("data matrix number", "KV_DATAMATRIX", 1234567890.0),
    Case("gs1 datamatrix", "KV_GS1DATAMATRIX", "(01)09501101530003(17)270101(10)ABC123"),
    Case("gs1 datamatrix wrong check digit", "KV_GS1DATAMATRIX", "(01)09501101530004", expect=REFUSED),
)


def cell_text(data):
    """The text Calc hands the function for a cell: a number as its digits."""
    if isinstance(data, float):
        return str(int(data)) if data.is_integer() else repr(data)
    return data or ""


def export_glyphs(library, export, data, options=()):
    """What the export returns for the bytes and 16-bit options (None for a
    null result)."""
    lib = ctypes.CDLL(library)
    lib.SysAllocStringByteLen.argtypes = (ctypes.c_char_p, ctypes.c_uint)
    lib.SysAllocStringByteLen.restype = ctypes.c_void_p
    lib.SysStringByteLen.argtypes = (ctypes.c_void_p,)
    lib.SysStringByteLen.restype = ctypes.c_uint
    lib.SysFreeString.argtypes = (ctypes.c_void_p,)
    fn = getattr(lib, export)
    fn.argtypes = (ctypes.c_void_p,) + (ctypes.c_short,) * len(options)
    fn.restype = ctypes.c_void_p
    arg = lib.SysAllocStringByteLen(data, len(data))
    result = fn(arg, *options)
    lib.SysFreeString(arg)
    glyphs = ctypes.string_at(result, lib.SysStringByteLen(result)) if result else b""
    lib.SysFreeString(result)
    return glyphs


def expected_glyphs(args, case):
    """What the tool prints for the case's text typed in UTF-8, as Calc text
    (Latin-1); the export's result where the tool has no such command."""
    text = cell_text(case.data).encode("latin-1")
    run = tool_run(args, case)
    out = run.stdout[:-1] if run.stdout.endswith(b"\n") else run.stdout
    if run.returncode == 2 and not out and case.function in EXPORT:
        out = export_glyphs(args.library, EXPORT[case.function], text, case.export_args)
    return out.decode("latin-1"), run


def tool_run(args, case):
    """The tool on the case's text as a UTF-8 terminal hands it over."""
    typed = cell_text(case.data).encode("utf-8")
    command = [] if case.function == "KV_HRI" else [TOOL.get(case.function, "none")]  # its tool names the command
    return subprocess.run([args.kavrel, *command, *case.tool, "--", typed],
                          capture_output=True, timeout=60)


def formula(case, row):
    text = '"%s"' % case.data if isinstance(case.data, Literal) else "[.B%d]" % row
    if case.function == "KV_HRI":  # the symbology first
        return "%s%s(%s)" % (ADDIN, case.function, ";".join(case.options + (text,)))
    return "%s%s(%s)" % (ADDIN, case.function, ";".join((text,) + case.options))


def data_cell(data):
    if data is None or isinstance(data, Literal):
        return office.empty_cell()
    if isinstance(data, float):
        return office.number_cell(data)
    return office.string_cell(data)


def formulas_sheet(cases):
    rows = [[office.string_cell(c.name), data_cell(c.data), office.formula_cell(formula(c, i + 1))]
            for i, c in enumerate(cases)]
    return office.document(rows)


# ---- the steps ----------------------------------------------------------------

def install(args):
    o = Office(args.work, args.machine_extensions)
    shutil.rmtree(o.profile, ignore_errors=True)
    os.makedirs(o.profile)
    # The first call makes the profile; then its extension areas are noted.
    assert office.EXTENSION_ID not in o.installed()
    with open(os.path.join(args.work, "before.json"), "w") as f:
        json.dump(o.snapshot(), f, indent=1)
    o.unopkg("add", os.path.abspath(args.oxt))
    assert office.EXTENSION_ID in o.installed(), "unopkg list does not show %s" % office.EXTENSION_ID
    print("installed %s into %s" % (office.EXTENSION_ID, o.profile))


def formulas(args):
    o = Office(args.work, args.machine_extensions)
    sheet = os.path.join(args.work, "formulas.fods")
    with open(sheet, "w", encoding="utf-8") as f:
        f.write(formulas_sheet(CASES))
    rows = o.csv_rows(sheet, os.path.join(args.work, "formulas-csv"))
    failures = []
    for i, case in enumerate(CASES):
        cell = rows[i][2] if i < len(rows) and len(rows[i]) > 2 else None
        if case.expect == GLYPHS:
            want, run = expected_glyphs(args, case)
            if not want:
                failures.append("%s: the tool printed no glyphs (%d): %s"
                                % (case.name, run.returncode, run.stderr.decode(errors="replace")))
                continue
        elif case.expect == REFUSED:
            glyphs, run = expected_glyphs(args, case)
            if glyphs and case.tool_refuses:
                failures.append("%s: the tool does not refuse it, it prints %r" % (case.name, glyphs))
            want = "#VALUE!"
        elif case.expect == UNENCODABLE:
            # The tool refuses the same character, by its place.
            beyond = any(ord(ch) > 0xFF for ch in cell_text(case.data))
            run = tool_run(args, case) if beyond else None
            if beyond and TOOL.get(case.function) in ("code39", "code128") and (
                    run.returncode != 1 or b"is not in Latin-1" not in run.stderr):
                failures.append("%s: the tool does not refuse it (%d): %r" % (case.name, run.returncode, run.stdout))
            want = "#VALUE!"
        elif case.expect == INVALID:
            want = "Err:502"
        else:
            want = ""
        if cell != want:
            failures.append("%s: %s gives %r, expected %r (%s)"
                            % (case.name, formula(case, i + 1), cell, want, case.expect))
    for f in failures:
        print("FAIL", f)
    print("%d passed, %d failed" % (len(CASES) - len(failures), len(failures)))
    return 1 if failures else 0


def check_labels(o, sheet, symbols, font_dir, out_dir):
    """Prints the sheet to PDF; the failures of its fonts and symbols."""
    document = o.convert(sheet, "pdf:calc_pdf_Export", out_dir)
    failures = []
    # Only the project's fonts, each embedded: a missing family would fall
    # back to letters, a misspelt one to a near name.
    fonts = printed.pdf_fonts(document)
    names = {name.split("+", 1)[-1] for name, _, _ in fonts}
    project = printed.postscript_names(font_dir)
    wanted = {project.get(s.family(), "?") for s in symbols}
    if names != wanted:
        failures.append("the PDF's fonts are %s, expected %s" % (sorted(names), sorted(wanted)))
    for name, kind, embedded in fonts:
        if not embedded:
            failures.append("%s (%s) is not embedded" % (name, kind))

    pages = printed.rasterise(document, os.path.join(out_dir, "pages"))
    if len(pages) != len(symbols):
        failures.append("%d pages for %d symbols" % (len(pages), len(symbols)))
    for number, (page, symbol) in enumerate(zip(pages, symbols), 1):
        where = "%s (%s)" % (symbol.name, os.path.basename(page))
        if symbol.function == "KV_POSTNET":
            read = printed.postnet_read(printed.rasterise_page(document, number, page[:-4]))
            if read != symbol.decoded:
                failures.append("%s: the bars read %r, expected %r" % (where, read, symbol.decoded))
        addon = [symbol.addon[1]] if symbol.addon else []
        if symbol.reader(0):
            read = printed.zxing_read(page, symbol.reader(0))
            # zxing-cpp reports Codabar without its start and stop characters.
            main = symbol.decoded[1:-1] if symbol.function == "KV_CODABAR" else symbol.decoded
            want = " ".join([main] + addon)
            if not printed.same_digits(read, want):
                failures.append("%s: zxing-cpp reads %r, expected %r" % (where, read, want))
        if symbol.reader(1):
            read = sorted(printed.zbar_read(page, symbol.reader(1), addon=bool(addon)))
            want = sorted([symbol.decoded] + addon)
            if len(read) != len(want) or not all(printed.same_digits(r, w) for r, w in zip(read, want)):
                failures.append("%s: zbar reads %r, expected %r" % (where, read, want))
        if symbol.line:
            pgm = printed.rasterise_page(document, number, os.path.join(out_dir, "line%d" % number))
            read = ocr_line.read_line(pgm, symbol.line_characters)
            if read.replace(" ", "") != symbol.line.replace(" ", ""):
                failures.append("%s: the line under the bars reads %r, expected %r" % (where, read, symbol.line))
    print("%s: %d pages, fonts %s" % (os.path.basename(sheet), len(pages), ", ".join(sorted(names))))
    return failures


def pdf(args):
    o = Office(args.work, args.machine_extensions)
    o.env["FONTCONFIG_FILE"] = printed.font_config(args.work, args.fonts)
    sheet = os.path.join(args.work, "labels.fods")
    with open(sheet, "w", encoding="utf-8") as f:
        f.write(printed.label_sheet(printed.SYMBOLS))
    failures = check_labels(o, sheet, printed.SYMBOLS, args.fonts, os.path.join(args.work, "labels-pdf"))
    # The example sheet of docs/calc.md prints and scans the same way.
    example = printed.symbols_of_sheet(args.example)
    if len(example) < 10:
        failures.append("%s holds %d labels" % (args.example, len(example)))
    failures += check_labels(o, args.example, example, args.fonts, os.path.join(args.work, "example-pdf"))
    for f in failures:
        print("FAIL", f)
    print("%d failures" % len(failures))
    return 1 if failures else 0


def wizard(args):
    """What the Function Wizard shows: Calc's function descriptions, read
    through a UNO connection, hold every function of the table with its
    description and arguments."""
    sys.path.insert(0, args.table)
    import kavrel_functions as table
    o = Office(args.work, args.machine_extensions)
    failures = []
    with o.uno_session("kavrel-calc-test") as ctx:
        descriptions = ctx.ServiceManager.createInstanceWithContext("com.sun.star.sheet.FunctionDescriptions", ctx)
        shown = {}
        for i in range(descriptions.getCount()):
            d = {p.Name: p.Value for p in descriptions.getByIndex(i)}
            shown[d["Name"]] = d
        for f in table.FUNCTIONS:
            d = shown.get(f.name)
            if d is None:
                failures.append("%s is not in the Function Wizard" % f.name)
                continue
            if d["Description"] != f.description:
                failures.append("%s: described as %r" % (f.name, d["Description"]))
            got = [(a.Name, a.Description, a.IsOptional) for a in d["Arguments"]]
            want = [(a.name, a.help, a.optional) for a in f.arguments]
            if got != want:
                failures.append("%s: arguments %r, expected %r" % (f.name, got, want))
    for f in failures:
        print("FAIL", f)
    print("%d functions in the Function Wizard, %d failures" % (len(table.FUNCTIONS), len(failures)))
    return 1 if failures else 0


def remove(args):
    o = Office(args.work, args.machine_extensions)
    o.unopkg("remove", office.EXTENSION_ID)
    assert office.EXTENSION_ID not in o.installed(), "still installed after unopkg remove"
    # A sheet that calls a function now shows that it is gone; this start of
    # the office also clears the extension manager's temporary copies.
    sheet = os.path.join(args.work, "removed.fods")
    with open(sheet, "w", encoding="utf-8") as f:
        f.write(office.document([[office.formula_cell(ADDIN + 'KV_CODE128("A1234")')]]))
    rows = o.csv_rows(sheet, os.path.join(args.work, "removed-csv"))
    assert rows == [["#NAME?"]], "after removal the function gives %r" % rows
    with open(os.path.join(args.work, "before.json")) as f:
        before = json.load(f)
    after = o.snapshot()
    left = []
    for path, digest in sorted(after.items()):
        if before.get(path) == digest:
            continue
        # The office's build stamp is written by any start, with or without
        # an extension.
        if path == "user/extensions/buildid":
            continue
        if not office.empty_registry(os.path.join(o.profile, path)):
            left.append(path)
    gone = sorted(set(before) - set(after))
    assert not left and not gone, "the profile's extensions differ after removal:\n  changed: %s\n  missing: %s" % (
        "\n    ".join(left), "\n    ".join(gone))
    print("removed; the profile's extension areas are as before (%d files)" % len(after))


def absent(args):
    """After the extension is gone from the office (libreoffice-kavrel purged):
    the sheet of the formulas step, loaded again in the same profile, shows
    #NAME? in every formula cell."""
    o = Office(args.work, args.machine_extensions)
    sheet = os.path.join(args.work, "formulas.fods")
    rows = o.csv_rows(sheet, os.path.join(args.work, "absent-csv"))
    still = [(c.name, row[2] if len(row) > 2 else None) for c, row in zip(CASES, rows)
             if len(row) <= 2 or row[2] != "#NAME?"]
    assert len(rows) == len(CASES), "the sheet has %d rows, not %d" % (len(rows), len(CASES))
    assert not still, "functions still computed:\n  " + "\n  ".join("%s: %r" % c for c in still)
    print("all %d formulas show #NAME?: the functions are gone" % len(CASES))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("step", choices=("install", "formulas", "pdf", "wizard", "remove", "absent"))
    p.add_argument("--work", required=True)
    p.add_argument("--oxt")
    p.add_argument("--kavrel")
    p.add_argument("--library")
    p.add_argument("--fonts")
    p.add_argument("--example")
    p.add_argument("--table")
    p.add_argument("--machine-extensions", action="store_true",
                   help="let the office see the machine's bundled extensions (libreoffice-kavrel)")
    args = p.parse_args()
    os.makedirs(args.work, exist_ok=True)
    steps = {"install": install, "formulas": formulas, "pdf": pdf, "wizard": wizard, "remove": remove,
             "absent": absent}
    return steps[args.step](args) or 0


if __name__ == "__main__":
    sys.exit(main())
