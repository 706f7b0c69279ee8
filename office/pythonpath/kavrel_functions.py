# SPDX-License-Identifier: Apache-2.0
"""The Calc functions of the Kavrel extension, one row per function.

The build writes the type library (IDL), the Function Wizard's texts
(CalcAddIns.xcu) and the component's registration from these rows, and the
component reads them at run time to know which export each function calls, so
a function's name, arguments and help are written once.

This module is plain data: it imports nothing of LibreOffice.
"""

from dataclasses import dataclass, field
from typing import Callable, Optional, Sequence, Tuple

# The add-in's UNO names.
MODULE = ("org", "kavrel", "calc")
INTERFACE = "XBarcodeFunctions"
IMPLEMENTATION = "org.kavrel.calc.BarcodeFunctions"
SERVICE = "org.kavrel.calc.BarcodeFunctions"
CATEGORY = "Add-In"


class OptionError(ValueError):
    """A combination of options that the library cannot draw."""


@dataclass(frozen=True)
class Argument:
    name: str
    help: str
    # None: the text argument. Otherwise a TRUE/FALSE option, or a whole
    # number option (an int default), and its value when the cell leaves it out.
    default: Optional[object] = None
    # A further part of the text that a formula may leave out: given, it is
    # joined to the text by a hyphen. A number cell is written with leading
    # zeros up to the least of `lengths` that holds its digits (a cell that
    # holds 1234 is the ZIP Code 01234); an empty cell (0) is no part.
    part: bool = False
    lengths: Tuple[int, ...] = ()
    # A further text for the export (a second BSTR), such as a domain: its
    # Latin-1 bytes; an empty cell or one left out is the default.
    text: bool = False

    @property
    def optional(self):
        return self.default is not None or self.part

    @property
    def identifier(self):
        """The name in the type library, which allows no "_": fullAscii."""
        head, *rest = self.name.split("_")
        return head + "".join(word.capitalize() for word in rest)


@dataclass(frozen=True)
class Function:
    name: str          # the name users type, and the method of the interface
    export: str        # the C export it calls
    description: str
    font: str          # the font family the glyph string is set in
    arguments: Sequence[Argument]
    # The export's 16-bit option values for the TRUE/FALSE options given;
    # raises OptionError for a combination that the export cannot draw.
    options: Callable[..., Tuple[int, ...]] = field(default=lambda: ())
    # Why the cell's bytes make an error value although the export draws
    # them; None: they do not.
    refuses: Callable[[bytes], Optional[str]] = field(default=lambda data: None)
    # The first argument names the symbology (a tool command, "ean13"), the
    # text follows; the export takes the row's number (SYMBOLOGY_NUMBERS).
    symbology_first: bool = False


def upce_not_zero_suppressed(data):
    """Why six digits of UPC-E are not the zero-suppressed form of their UPC-A
    number (KV_UPCE draws them; the tool and the C++ core give a notice), or
    None. 910706 stands for 09107000006, whose UPC-E is 910764: the UPC-A
    number compressed by the first of the four rules that fits it."""
    if len(data) != 6 or not data.isdigit():
        return None
    d = data.decode("ascii")
    rule = "0-2" if d[5] <= "2" else d[5] if d[5] <= "4" else "5-9"
    a = {"0-2": "0" + d[0:2] + d[5] + "0000" + d[2:5], "3": "0" + d[0:3] + "00000" + d[3:5],
         "4": "0" + d[0:4] + "00000" + d[4], "5-9": "0" + d[0:5] + "0000" + d[5]}[rule]
    if a[3] <= "2" and a[4:8] == "0000":
        canonical = a[1:3] + a[8:11] + a[3]
    elif a[4:9] == "00000":
        canonical = a[1:4] + a[9:11] + "3"
    elif a[5:10] == "00000":
        canonical = a[1:5] + a[10] + "4"
    else:
        canonical = a[1:6] + a[10]
    if canonical == d:
        return None
    return "%s is not the zero-suppressed form of its UPC-A number, whose UPC-E is %s" % (d, canonical)


TEXT_HELP = ("The data: a text, or a number (taken as its digits). Only "
             "characters of Latin-1 can be encoded.")


def _text(help_text=TEXT_HELP):
    return Argument("text", help_text)


def _code39_options(full_ascii, check):
    if check and not full_ascii:
        raise OptionError("the Code 39 check character needs full_ascii TRUE")
    # The export: mode 1 is native, mode 0 full ASCII; check 1 adds the
    # modulo-43 character in full ASCII only.
    return (0 if full_ascii else 1, 1 if check else 0)


def _domain(domain):
    # KV_GS1DL's domain as the export takes it: its bytes (b"": id.gs1.org).
    return (domain,)


def _symbology():
    return Argument("symbology", "The symbology, by the name of the tool's command: "
                    "ean13, upca, upce, ean8, isbn, issn, itf14, i2of5, code39, code128, codabar, gs1-128, ...")


def symbology_number(name):
    """The row number of a symbology's command name (any case)."""
    number = SYMBOLOGY_NUMBERS.get(str(name).strip().lower())
    if number is None:
        raise OptionError("no symbology is called %r" % (name,))
    return number


def _qr_level(level):
    if not 0 <= level <= 3:
        raise OptionError("the QR Code level is 0 (L), 1 (M), 2 (Q) or 3 (H), not %d" % level)
    return (level,)


# The functions, one for each export that has a Calc function in its
# descriptor.
# BEGIN functions: generated by scripts/generate.py from the descriptors (src/FOLDER/descriptor.toml); do not edit
FUNCTIONS = (
    Function(
        name='KV_CODE39', export='KV_OCode39', font='Kavrel Code 39',
        description='Code 39: the glyph string of the text, with start and stop, for the font Kavrel Code 39.',
        arguments=(_text(), Argument('full_ascii', 'TRUE draws every ASCII character (other characters as pairs); FALSE (the default) draws the 43 Code 39 characters and leaves the others out.', default=False), Argument('check', 'TRUE adds the modulo-43 check character (needs full_ascii TRUE); FALSE (the default) leaves it out.', default=False),),
        options=_code39_options),
    Function(
        name='KV_CODE128', export='KV_Code128', font='Kavrel Code 128',
        description='Code 128 with the code sets chosen automatically: the glyph string of the text for the font Kavrel Code 128. A text beginning with "/" is a ready-made plan of code sets.',
        arguments=(_text(),)),
    Function(
        name='KV_I2OF5', export='KV_OInter25', font='Kavrel ITF',
        description='Interleaved 2 of 5: the glyph string of the digits (a leading 0 makes their count even) for the font Kavrel ITF.',
        arguments=(_text('The digits: a text or a number.'), Argument('check', 'TRUE (the default) adds the modulo-10 check digit; FALSE leaves it out.', default=True),),
        options=lambda check: (1 if check else 0,)),
    Function(
        name='KV_ITF14', export='KV_ITF14', font='Kavrel ITF',
        description='ITF-14, the shipping container code: 13 digits (the check digit is computed) or 14 (the check digit is verified), for the font Kavrel ITF.',
        arguments=(_text('The 13 digits, or 14 with the check digit.'),)),
    Function(
        name='KV_POSTNET', export='KV_PostNet', font='Kavrel POSTNET',
        description='POSTNET: the glyph string of the digits with the correction digit, for the font Kavrel POSTNET.',
        arguments=(_text('The ZIP code digits: a text or a number.'),)),
    Function(
        name='KV_CODABAR', export='KV_Codabar', font='Kavrel Codabar',
        description="Codabar: start A, the text's Codabar characters, the modulo-16 check character and stop B, for the font Kavrel Codabar.",
        arguments=(_text(),)),
    Function(
        name='KV_UPCA', export='KV_UPCA', font='Kavrel EAN UPC',
        description='UPC-A of 11 digits (the check digit is computed), for the font Kavrel EAN UPC.',
        arguments=(_text('The 11 digits, without the check digit.'),)),
    Function(
        name='KV_UPCE', export='KV_UPCE', font='Kavrel EAN UPC',
        description='UPC-E of 6 digits, number system 0 (the check digit is computed), for the font Kavrel EAN UPC; six digits that are not the zero-suppressed form of their UPC-A number are an error.',
        arguments=(_text('The 6 digits, without the check digit.'),),
        refuses=upce_not_zero_suppressed),
    Function(
        name='KV_EAN13', export='KV_EAN13', font='Kavrel EAN UPC',
        description='EAN-13 of 12 digits (the check digit is computed), for the font Kavrel EAN UPC.',
        arguments=(_text('The 12 digits, without the check digit.'),)),
    Function(
        name='KV_EAN8', export='KV_EAN8', font='Kavrel EAN UPC',
        description='EAN-8 of 7 digits (the check digit is computed), for the font Kavrel EAN UPC.',
        arguments=(_text('The 7 digits, without the check digit.'),)),
    Function(
        name='KV_EAN2', export='KV_EAN2', font='Kavrel EAN UPC',
        description='The 2-digit add-on, to append to the glyph string of KV_EAN13, KV_UPCA or KV_UPCE: =KV_EAN13(A2)&KV_EAN2(B2). Font Kavrel EAN UPC.',
        arguments=(_text('The 2 digits of the add-on.'),)),
    Function(
        name='KV_EAN5', export='KV_EAN5', font='Kavrel EAN UPC',
        description="The 5-digit add-on (a book's price), to append to the glyph string of KV_EAN13, KV_UPCA or KV_UPCE: =KV_ISBN(A2)&KV_EAN5(B2). Font Kavrel EAN UPC.",
        arguments=(_text('The 5 digits of the add-on.'),)),
    Function(
        name='KV_ISBN', export='KV_ISBN', font='Kavrel EAN UPC',
        description="A book's ISBN-10 or ISBN-13, hyphens and spaces allowed, as the EAN-13 of prefix 978 or 979; a wrong check character is refused. Font Kavrel EAN UPC.",
        arguments=(_text('The ISBN, with its check character.'),)),
    Function(
        name='KV_EAN13TEXT', export='KV_EAN13Text', font='Kavrel EAN UPC Text',
        description='EAN-13 of 12 digits for the font Kavrel EAN UPC Text: the bars with the digits under them in the GS1 layout, the quiet zones included.',
        arguments=(_text('The 12 digits, without the check digit.'),)),
    Function(
        name='KV_UPCATEXT', export='KV_UPCAText', font='Kavrel EAN UPC Text',
        description='UPC-A of 11 digits for the font Kavrel EAN UPC Text: the bars with the digits under them, number system and check digit small outside, the quiet zones included.',
        arguments=(_text('The 11 digits, without the check digit.'),)),
    Function(
        name='KV_UPCETEXT', export='KV_UPCEText', font='Kavrel EAN UPC Text',
        description='UPC-E of 6 digits, number system 0, for the font Kavrel EAN UPC Text: the bars with the digits under them, number system and check digit small outside, the quiet zones included.',
        arguments=(_text('The 6 digits, without the check digit.'),)),
    Function(
        name='KV_GS1128', export='KV_GS1128', font='Kavrel Code 128',
        description='GS1-128: element strings such as (01)09501101530003(17)270101(10)ABC123 (or with square brackets), each checked against its Application Identifier, as the Code 128 glyph string with FNC1, for the font Kavrel Code 128.',
        arguments=(_text('The element strings, each AI in brackets.'),)),
    Function(
        name='KV_GS1128TEXT', export='KV_GS1128Text', font='',
        description='The human-readable line of a GS1-128 symbol, (01) 09501101530003 (17) 270101, to print under the bars in an ordinary font.',
        arguments=(_text('The element strings, each AI in brackets.'),)),
    Function(
        name='KV_IMB', export='KV_IMb', font='Kavrel IMb',
        description='USPS Intelligent Mail barcode, the successor of POSTNET: the 20-digit tracking code and the routing code (0, 5, 9 or 11 digits) as the 65 glyphs F, A, D, T of the font Kavrel IMb, at 10.5 pt.',
        arguments=(_text('The 20-digit tracking code, or the tracking code, a hyphen and the routing code.'), Argument('routing', 'The routing code: ZIP Code, ZIP+4, or ZIP+4 and delivery point (5, 9 or 11 digits); left out or empty for none.', part=True, lengths=(5, 9, 11)),)),
    Function(
        name='KV_DATAMATRIX', export='KV_DataMatrix', font='Kavrel Matrix',
        description='Data Matrix: the lines of the symbol for the font Kavrel Matrix. Format the cell with wrap text on, automatic row height and a font size from font-size (4 pt: a module of 1 pt).',
        arguments=(_text('The text: its bytes, read as Latin-1.'),)),
    Function(
        name='KV_GS1DATAMATRIX', export='KV_GS1DataMatrix', font='Kavrel Matrix',
        description='GS1 DataMatrix of element strings such as (01)09501101530003(17)270101, every AI checked: the lines of the symbol for the font Kavrel Matrix (wrap text on, automatic row height).',
        arguments=(_text('The element strings, each AI in brackets.'),)),
    Function(
        name='KV_QRCODE', export='KV_QRCode', font='Kavrel Matrix',
        description='QR Code: the lines of the symbol for the font Kavrel Matrix. Format the cell with wrap text on and automatic row height; at 4 pt a module is 1 pt.',
        arguments=(_text('The text: its characters, read as Latin-1.'), Argument('level', 'The error-correction level: 0 L (7 %), 1 M (15 %, the default), 2 Q (25 %), 3 H (30 %).', default=1),),
        options=_qr_level),
    Function(
        name='KV_GS1DL', export='KV_GS1DigitalLinkDomain', font='Kavrel Matrix',
        description="The QR Code of the GS1 Digital Link URI of element strings such as (01)09501101530003(10)ABC123, at id.gs1.org or the brand's domain, for the font Kavrel Matrix (wrap text on, automatic row height).",
        arguments=(_text('The element strings, each AI in brackets.'), Argument('domain', "The brand's domain, such as example.com or https://example.com/shop; empty or left out: id.gs1.org.", default='', text=True),),
        options=_domain),
    Function(
        name='KV_MICROQR', export='KV_MicroQR', font='Kavrel Matrix',
        description='Micro QR (M1 to M4): the lines of the symbol for the font Kavrel Matrix. Format the cell with wrap text on and automatic row height; at 4 pt a module is 1 pt.',
        arguments=(_text('The text: its characters, read as Latin-1.'), Argument('level', 'The error-correction level: 0 L (M1 to M4), 1 M (the default, M2 to M4), 2 Q (M4 only); Micro QR has no level H.', default=1),),
        options=_qr_level),
    Function(
        name='KV_HRI', export='KV_HRI', font='',
        description='The human-readable line to print under the bars in an ordinary font, check digits included: =KV_HRI("ean13"; "400638133393") is 4 006381 333931; isbn and issn give the line over the symbol. A text the symbology refuses (a wrong check digit among them) is an error.',
        arguments=(_symbology(), _text("The data, as the symbology's function takes it (full codes with their check digit too)."),),
        symbology_first=True),
    Function(
        name='KV_CHECKDIGIT', export='KV_CheckDigit', font='',
        description='The GS1 check digit of a GTIN-8, GTIN-12, GTIN-13 (GLN), GTIN-14 or SSCC given without it (7, 11, 12, 13 or 17 digits): =KV_CHECKDIGIT("400638133393") is 1.',
        arguments=(_text('The digits without the check digit, as text (a number keeps no leading zeros).'),)),
)

# The number of each row (its Symbology enumerator) by its command, for KV_HRI.
SYMBOLOGY_NUMBERS = {'code39': 0, 'code128': 1, 'i2of5': 2, 'postnet': 3, 'codabar': 4, 'upca': 5, 'upce': 6, 'ean13': 7, 'ean8': 8, 'gs1-128': 9, 'itf14': 10, 'ean2': 11, 'ean5': 12, 'isbn': 13, 'issn': 14, 'imb': 15, 'datamatrix': 16, 'gs1-datamatrix': 17, 'qrcode': 18, 'microqr': 19}
# END functions


def find(name):
    for f in FUNCTIONS:
        if f.name == name:
            return f
    return None
