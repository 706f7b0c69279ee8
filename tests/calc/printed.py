# SPDX-License-Identifier: Apache-2.0
"""The printed page: a sheet whose formula column is set in the project's
fonts, converted to PDF by Calc, its fonts listed by pdffonts, its pages
rasterised by pdftoppm and every symbol read by zxing-cpp and zbar."""

import os
import re
import shutil
import subprocess
import xml.etree.ElementTree as ET
from dataclasses import dataclass
from typing import Optional, Tuple

import office
from office import ADDIN

# Sizes from `kavrel font-size --engine libreoffice`: the linear fonts at
# 35 pt (a module of 0.247 mm), EAN/UPC at 56.25 pt (0.3175 mm), where Calc
# sets every glyph at its advance, and POSTNET at 12 pt.
SIZES = {"Kavrel Code 39": 35, "Kavrel Code 128": 35, "Kavrel ITF": 35, "Kavrel Codabar": 35,
         "Kavrel EAN UPC": 56.25, "Kavrel POSTNET": 12, "Kavrel EAN UPC Text": 56.25, "Kavrel Code 39 Text": 35}
DPI = 300


def gs1_check(digits):
    """The GS1 modulo-10 check digit of a string of digits."""
    total = sum(int(d) * (3 if i % 2 == 0 else 1) for i, d in enumerate(reversed(digits)))
    return str((10 - total % 10) % 10)


# The readers of each function's symbols: ZXingReader's format and zbarimg's
# symbology; None where that decoder has no reader for it.
DECODERS = {
    "KV_CODE39": ("Code39", "code39"), "KV_CODE128": ("Code128", "code128"),
    "KV_GS1128": ("Code128", "code128"), "KV_I2OF5": ("ITF", "i25"), "KV_ITF14": ("ITF", "i25"),
    "KV_CODABAR": ("Codabar", "codabar"), "KV_POSTNET": (None, None),
    "KV_UPCA": ("UPC-A", "upca"), "KV_UPCE": ("UPC-E", "upce"), "KV_EAN13": ("EAN-13", "ean13"),
    "KV_EAN8": ("EAN-8", "ean8"), "KV_ISBN": ("EAN-13", "ean13"),
    "KV_EAN13TEXT": ("EAN-13", "ean13"), "KV_UPCATEXT": ("UPC-A", "upca"), "KV_UPCETEXT": ("UPC-E", "upce"),
}
DEFAULT = "the function's"

FONTS = {"KV_CODE39": "Kavrel Code 39", "KV_CODE128": "Kavrel Code 128", "KV_GS1128": "Kavrel Code 128",
         "KV_I2OF5": "Kavrel ITF", "KV_ITF14": "Kavrel ITF", "KV_CODABAR": "Kavrel Codabar",
         "KV_POSTNET": "Kavrel POSTNET", "KV_UPCA": "Kavrel EAN UPC", "KV_UPCE": "Kavrel EAN UPC",
         "KV_EAN13": "Kavrel EAN UPC", "KV_EAN8": "Kavrel EAN UPC", "KV_EAN2": "Kavrel EAN UPC",
         "KV_EAN5": "Kavrel EAN UPC", "KV_ISBN": "Kavrel EAN UPC", "KV_EAN13TEXT": "Kavrel EAN UPC Text",
         "KV_UPCATEXT": "Kavrel EAN UPC Text", "KV_UPCETEXT": "Kavrel EAN UPC Text"}
# The characters of the text fonts' lines, for the OCR pass.
DIGITS = "0123456789"
CODE39_CHARACTERS = DIGITS + "ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"


@dataclass(frozen=True)
class Symbol:
    name: str
    function: str
    data: str
    decoded: str                 # what the decoders read (the main symbol)
    addon: Optional[Tuple[str, str]] = None   # (function, digits) appended to the symbol
    zxing: Optional[str] = DEFAULT            # ZXingReader's format, or None
    zbar: Optional[str] = DEFAULT             # zbarimg's symbology, or None
    font: Optional[str] = None                # the font, where not the function's
    line: Optional[str] = None                # a text font's line under the bars, read by OCR
    line_characters: str = DIGITS

    def family(self):
        return self.font or FONTS[self.function]

    def reader(self, which):
        own = (self.zxing, self.zbar)[which]
        return DECODERS[self.function][which] if own == DEFAULT else own


SYMBOLS = (
    Symbol("code 128, the worked example", "KV_CODE128", "A1234", "A1234"),
    # zbar reads the extended characters of Code 128 without their high bit:
    # judged by zxing-cpp.
    Symbol("code 128, Latin-1 text", "KV_CODE128", "Grüße", "Grüße", zbar=None),
    # Both read the element strings without their brackets; the last one
    # needs no separator.
    Symbol("gs1-128", "KV_GS1128", "(01)09501101530003(17)270101(10)ABC123",
           "01095011015300031727010110ABC123"),
    Symbol("code 39", "KV_CODE39", "KAVREL-39", "KAVREL-39"),
    Symbol("interleaved 2 of 5", "KV_I2OF5", "1234567", "1234567" + gs1_check("1234567")),
    Symbol("postnet", "KV_POSTNET", "12345", "123455"),
    Symbol("codabar", "KV_CODABAR", "40156", "A40156+B"),
    Symbol("upc-a", "KV_UPCA", "01234567890", "01234567890" + gs1_check("01234567890")),
    Symbol("upc-e", "KV_UPCE", "123456", "01234565"),
    Symbol("ean-13", "KV_EAN13", "590123412345", "5901234123457"),
    Symbol("ean-8", "KV_EAN8", "9638507", "96385074"),
    Symbol("itf-14", "KV_ITF14", "1234567890123", "1234567890123" + gs1_check("1234567890123")),
    Symbol("isbn", "KV_ISBN", "978-0-306-40615-7", "9780306406157"),
    # zxing-cpp reads symbol and add-on as one text, zbar as two symbols.
    Symbol("ean-13 with a 2-digit add-on", "KV_EAN13", "590123412345", "5901234123457", addon=("KV_EAN2", "12")),
    Symbol("isbn with a 5-digit add-on", "KV_ISBN", "978-0-306-40615-7", "9780306406157",
           addon=("KV_EAN5", "52495")),
    # The text fonts: the bars scan, and the digits under them read as the line.
    Symbol("ean-13 in the text font", "KV_EAN13TEXT", "400638133393", "4006381333931", line="4 006381 333931"),
    Symbol("upc-a in the text font", "KV_UPCATEXT", "03600029145", "036000291452", line="0 36000 29145 2"),
    Symbol("upc-e in the text font", "KV_UPCETEXT", "425261", "04252614", line="0 425261 4"),
    Symbol("ean-8 in the text font", "KV_EAN8", "5512345", "55123457", font="Kavrel EAN UPC Text",
           line="5512 3457"),
    Symbol("code 39 in the text font", "KV_CODE39", "KAVREL-39", "KAVREL-39", font="Kavrel Code 39 Text",
           line="KAVREL-39", line_characters=CODE39_CHARACTERS),
)


def symbols_of_sheet(path):
    """The labels of a sheet laid out as label_sheet lays them out: the data
    in column A, the formula in B, what a scanner reads in C."""
    t = "{%s}" % office.NS["table"]
    symbols = []
    for row in ET.parse(path).iter(t + "table-row"):
        cells = row.findall(t + "table-cell")
        formula = cells[1].get(t + "formula", "") if len(cells) > 2 else ""
        calls = re.findall(re.escape(ADDIN) + r'(KV_\w+)\((?:\[\.A\d+\]|"([^"]*)")\)', formula)
        if not calls:
            continue
        data, scanned = "".join(cells[0].itertext()), "".join(cells[2].itertext())
        addon = (calls[1][0], calls[1][1]) if len(calls) > 1 else None
        symbols.append(Symbol(data, calls[0][0], data, scanned, addon=addon))
    return symbols


def postscript_names(font_dir):
    """Family -> PostScript name of every font in the folder, by fontconfig."""
    names = {}
    for f in sorted(os.listdir(font_dir)):
        if f.endswith(".ttf"):
            out = subprocess.run(["fc-scan", "--format", "%{family}\t%{postscriptname}\n",
                                  os.path.join(font_dir, f)],
                                 capture_output=True, text=True, check=True, timeout=60).stdout
            family, name = out.splitlines()[0].split("\t")
            names[family] = name
    return names


def cell_style(font):
    return "ce_" + re.sub(r"\W", "", font)


def label_sheet(symbols, header=None):
    """One label a page, the page the size of the label: the data in column
    A, the formula in B in its font with a space on each side for the quiet
    zones and wrap off, what a scanner reads in C. Only column B prints."""
    styles = [
        '<style:style style:name="co_data" style:family="table-column">'
        '<style:table-column-properties style:column-width="45mm"/></style:style>',
        '<style:style style:name="co_symbol" style:family="table-column">'
        '<style:table-column-properties style:column-width="150mm"/></style:style>',
        '<style:style style:name="ro_label" style:family="table-row">'
        '<style:table-row-properties fo:break-before="page" style:use-optimal-row-height="true"/></style:style>',
        '<style:style style:name="ta_labels" style:family="table" style:master-page-name="Label">'
        '<style:table-properties table:display="true"/></style:style>',
        '<style:page-layout style:name="pm_label"><style:page-layout-properties fo:page-width="160mm" '
        'fo:page-height="36mm" fo:margin-top="4mm" fo:margin-bottom="2mm" fo:margin-left="5mm" '
        'fo:margin-right="5mm"/></style:page-layout>',
    ]
    for font, size in SIZES.items():
        styles.append('<style:style style:name="%s" style:family="table-cell">'
                      '<style:table-cell-properties fo:wrap-option="no-wrap" style:shrink-to-fit="false"/>'
                      '<style:text-properties fo:font-family="%s" fo:font-size="%gpt"/></style:style>'
                      % (cell_style(font), font, size))
    master = ('<style:master-page style:name="Label" style:page-layout-name="pm_label">'
              '<style:header style:display="false"/><style:footer style:display="false"/></style:master-page>')
    columns = ('<table:table-column table:style-name="co_data"/>'
               '<table:table-column table:style-name="co_symbol"/>'
               '<table:table-column table:style-name="co_data"/>')
    rows = [[office.string_cell(h) for h in header]] if header else []
    first = len(rows) + 1
    for i, s in enumerate(symbols):
        glyphs = "%s%s([.A%d])" % (ADDIN, s.function, first + i)
        if s.addon:
            glyphs += '&%s%s("%s")' % (ADDIN, s.addon[0], s.addon[1])
        rows.append(("ro_label", [office.string_cell(s.data),
                                  office.formula_cell('" "&%s&" "' % glyphs, cell_style(s.family())),
                                  office.string_cell(s.decoded)]))
    return office.document(rows, styles="".join(styles), master_styles=master, columns=columns,
                           table_style="ta_labels",
                           print_range="Labels.B%d:Labels.B%d" % (first, first + len(symbols) - 1))


def font_config(work_dir, font_dir):
    """A fontconfig file that adds the project's fonts to the system's."""
    path = os.path.join(work_dir, "fonts.conf")
    with open(path, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                ' <include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n'
                ' <dir>%s</dir>\n <cachedir>%s</cachedir>\n</fontconfig>\n'
                % (os.path.abspath(font_dir), os.path.join(os.path.abspath(work_dir), "fontconfig-cache")))
    return path


def pdf_fonts(pdf):
    """(name, type, embedded) of every font in the PDF, from pdffonts."""
    out = subprocess.run(["pdffonts", pdf], capture_output=True, text=True, check=True, timeout=60).stdout
    fonts = []
    for line in out.splitlines()[2:]:
        # name type [type] encoding emb sub uni object ID
        m = re.match(r"(\S+)\s+(.+?)\s+(\S+)\s+(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+$", line)
        if m:
            fonts.append((m.group(1), m.group(2), m.group(4) == "yes"))
    return fonts


def rasterise(pdf, out_dir):
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(out_dir)
    subprocess.run(["pdftoppm", "-r", str(DPI), "-gray", "-png", pdf, os.path.join(out_dir, "page")],
                   check=True, timeout=300)
    return sorted(os.path.join(out_dir, f) for f in os.listdir(out_dir) if f.endswith(".png"))


def zxing_read(png, fmt):
    run = subprocess.run(["ZXingReader", "-norotate", "-format", fmt, "-bytes", png],
                         capture_output=True, timeout=60)
    return run.stdout.decode("latin-1")


def zbar_read(png, symbology, addon=False):
    cmd = ["zbarimg", "-q", "--raw", "-Sdisable", "-S%s.enable" % symbology]
    if symbology == "upca":
        cmd.append("-Sean13.enable")  # zbar finds UPC-A as EAN-13 first
    if addon:
        cmd += ["-Sean2.enable", "-Sean5.enable"]
    run = subprocess.run(cmd + [png], capture_output=True, timeout=60)
    return [line.decode("latin-1") for line in run.stdout.splitlines()]


def postnet_read(pgm):
    """The digits of the POSTNET symbol on a page (no decoder reads POSTNET):
    each bar full or half height, five bars a digit of weights 7 4 2 1 0
    (two full bars; 7 + 4 is 0), between two full frame bars."""
    with open(pgm, "rb") as f:
        data = f.read()
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(m.group(1)), int(m.group(2))
    pixels = data[m.end():]
    dark_rows = []  # per column: how many dark pixels
    for x in range(width):
        dark_rows.append(sum(1 for y in range(height) if pixels[y * width + x] < 128))
    bars, x = [], 0
    while x < width:
        if dark_rows[x]:
            start = x
            while x < width and dark_rows[x]:
                x += 1
            bars.append(max(dark_rows[start:x]))
        else:
            x += 1
    if len(bars) < 7 or (len(bars) - 2) % 5:
        return None
    tall = (max(bars) + min(bars)) / 2
    full = [b > tall for b in bars]
    if not (full[0] and full[-1]):
        return None
    digits = ""
    for i in range(1, len(bars) - 1, 5):
        group = full[i:i + 5]
        if sum(group) != 2:
            return None
        value = sum(w for w, f in zip((7, 4, 2, 1, 0), group) if f)
        digits += "0" if value == 11 else str(value)
    return digits


def rasterise_page(pdf, page, out_base):
    """One page as a grey map (PGM)."""
    subprocess.run(["pdftoppm", "-r", str(DPI), "-gray", "-f", str(page), "-l", str(page),
                    "-singlefile", pdf, out_base], check=True, timeout=120)
    return out_base + ".pgm"


def same_digits(read, want):
    """UPC codes come back with or without the leading 0 of EAN-13."""
    return read == want or (read.isdigit() and want.isdigit() and read.lstrip("0") == want.lstrip("0"))
