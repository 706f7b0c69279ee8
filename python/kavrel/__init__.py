# SPDX-License-Identifier: Apache-2.0
"""Kavrel from Python: the glyph strings of the barcode fonts, through the
shared library libkavrel (Kavrel.dll on Windows) and ctypes.

    >>> import kavrel
    >>> kavrel.code128("ABC-123")        # str in, str out (Latin-1)
    >>> kavrel.code128(b"ABC-123")       # bytes in, bytes out
    >>> kavrel.code39("abc", full_ascii=True, check=True)
    >>> kavrel.call("KV_Inter25", "12345")   # any encoder export by name
    >>> kavrel.png("code128", "ABC-123", module=4)   # the PNG's bytes
    >>> kavrel.svg("ean13", "400638133393", "e.svg", text=True)
    >>> kavrel.font("code128", reduce_dots=1, dpi=300)   # the TrueType file's bytes

Each encode is one foreign call and one SysFreeString: the argument's BSTR
(a 4-byte little-endian byte count, the bytes, two zero bytes) is laid out
in a ctypes buffer here, and the result's bytes are copied out of the
library's BSTR before it is freed. The exports give no reason for a refusal:
an empty result raises KavrelError naming the export, not the cause.

Pictures and fonts are made by the kavrel tool (one run a picture or font,
see _tool.py), which says why it refuses something.
"""

import ctypes
import ctypes.util
import glob
import os
import struct

from . import _tool
from ._exports import EXPORTS, FUNCTIONS, TEXT_ARGUMENTS
from ._options import KavrelError

__all__ = ["KavrelError", "call", "exports", "font", "library_path", "png", "svg", "tool_path"] + [
    f[0] for f in FUNCTIONS]

_HERE = os.path.dirname(os.path.abspath(__file__))
_OPTIONS = dict(EXPORTS)


def _candidates():
    env = os.environ.get("KAVREL_LIBRARY")
    if env:
        yield env
        return
    names = ("Kavrel.dll",) if os.name == "nt" else ("libkavrel.so.1", "libkavrel.so")
    for name in names:
        path = os.path.join(_HERE, name)
        if os.path.exists(path):
            yield path
    for path in sorted(glob.glob(os.path.join(_HERE, "libkavrel.so.*"))):
        yield path
    found = ctypes.util.find_library("kavrel") or ctypes.util.find_library("Kavrel")
    if found:
        yield found
    yield from names


def _load():
    errors = []
    for path in _candidates():
        try:
            # 32-bit Windows: the encoders are __stdcall.
            if os.name == "nt" and struct.calcsize("P") == 4:
                return path, ctypes.WinDLL(path)
            return path, ctypes.CDLL(path)
        except OSError as e:
            errors.append("%s: %s" % (path, e))
    raise ImportError("kavrel: the library libkavrel cannot be loaded (%s); set KAVREL_LIBRARY to its path"
                      % "; ".join(errors))


library_path, _lib = _load()
_free = _lib.SysFreeString
_free.argtypes = [ctypes.c_void_p]
_free.restype = None

_functions = {}


def _function(export):
    f = _functions.get(export)
    if f is None:
        if export not in _OPTIONS:
            raise KavrelError("%s is not an encoder export of Kavrel" % export)
        f = getattr(_lib, export)
        texts = TEXT_ARGUMENTS.get(export, ())
        f.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p if a in texts else ctypes.c_short for a in _OPTIONS[export]]
        f.restype = ctypes.c_void_p
        _functions[export] = f
    return f


def _latin1(text):
    try:
        return text.encode("latin-1")
    except UnicodeEncodeError as e:
        c = text[e.start]
        raise KavrelError("character %d of the text, %r (U+%04X), is beyond Latin-1" % (e.start + 1, c, ord(c))) from None


def _bstr(data, what):
    """A BSTR of the bytes (a str as Latin-1) in a ctypes buffer: its byte
    count, the bytes and a two-byte terminator (4 + n + 2)."""
    raw = _latin1(data) if isinstance(data, str) else bytes(data)
    n = len(raw)
    if b"\0" in raw:
        # The exports read a text up to its first zero byte: the rest would be lost.
        raise KavrelError("byte %d of %s is a zero byte, which the exports take as its end"
                          % (raw.index(b"\0") + 1, what))
    if n > 0x7FFFFFFF:
        raise KavrelError("%s of %d bytes is longer than a BSTR holds" % (what, n))
    buf = ctypes.create_string_buffer(4 + n + 2)
    struct.pack_into("<I", buf, 0, n)
    ctypes.memmove(ctypes.addressof(buf) + 4, raw, n)
    return buf


def call(export, data, *options):
    """The glyph string of the export `export` (KV_Code128, ...) for `data`,
    with the export's own option values: 16-bit numbers, and str or bytes
    for a text argument (KV_GS1DigitalLinkDomain's domain). bytes in, bytes
    out; a str is encoded and decoded as Latin-1."""
    f = _function(export)
    if len(options) != len(_OPTIONS[export]):
        raise TypeError("%s takes %d option value(s) %s, not %d" % (export, len(_OPTIONS[export]),
                                                                     _OPTIONS[export], len(options)))
    as_text = isinstance(data, str)
    buf = _bstr(data, "the text")
    texts = TEXT_ARGUMENTS.get(export, ())
    # The BSTRs of the text arguments live until the call returns.
    kept = [_bstr(v, "the %s" % a) if a in texts else None for a, v in zip(_OPTIONS[export], options)]
    values = [v if k is None else ctypes.addressof(k) + 4 for v, k in zip(options, kept)]
    result = f(ctypes.addressof(buf) + 4, *values)
    if not result:
        raise KavrelError("%s returned no string: the library could not allocate it" % export)
    try:
        # SysStringByteLen: the count in the 4 bytes before the data.
        length = ctypes.c_uint32.from_address(result - 4).value
        out = ctypes.string_at(result, length)
    finally:
        _free(result)
    if not out:
        raise KavrelError("%s refused the text (the library gives no reason)" % export)
    return out.decode("latin-1") if as_text else out


def exports():
    """The names of the encoder exports, in the order of their ordinals."""
    return [name for name, _ in EXPORTS]


def _make(name, export, font, arguments, options):
    def encode(text, *args, **kwargs):
        values = {}
        for (arg, default, part), value in zip(arguments, args):
            values[arg] = value
        if len(args) > len(arguments):
            raise TypeError("%s() takes %d option(s)" % (name, len(arguments)))
        for key, value in kwargs.items():
            if not any(key == a[0] for a in arguments):
                raise TypeError("%s() has no option %r" % (name, key))
            if key in values:
                raise TypeError("%s() got %r twice" % (name, key))
            values[key] = value
        plain = []
        for arg, default, part in arguments:
            value = values.get(arg, default)
            if part:  # a further part of the text, joined by a hyphen
                if value:
                    if isinstance(text, str):
                        text = text + "-" + (value if isinstance(value, str) else bytes(value).decode("latin-1"))
                    else:
                        text = bytes(text) + b"-" + (_latin1(value) if isinstance(value, str) else bytes(value))
            else:
                plain.append(value)
        return call(export, text, *(options(*plain) if options else ()))

    shown = ", ".join(["text"] + ["%s=%r" % (a, d) for a, d, _ in arguments])
    encode.__name__ = name
    encode.__qualname__ = name
    encode.__doc__ = "%s(%s): the glyph string of %s for the font %s." % (name, shown, export, font or "of your choice")
    encode.font = font
    encode.export = export
    return encode


for _row in FUNCTIONS:
    globals()[_row[0]] = _make(*_row)
del _row


def tool_path():
    """The kavrel tool that makes the pictures and fonts: KAVREL_TOOL, else
    the tool beside the package or the library, else the one on PATH."""
    return _tool.find_tool(os.path.dirname(os.path.abspath(library_path)) if os.sep in library_path else None)


def svg(symbology, text, path=None, /, **options):
    """The SVG picture of `text` in `symbology` (the tool's command: "code128",
    "ean13", "qrcode", ...) as bytes, or written to `path` (then None).
    Keyword options are the tool's: module=4, height=30, quiet=12, text=True
    (the digits under the bars), full_ascii=True, level="H", addon="12", ...
    A str is taken as its characters, bytes as they are. The first three
    are positional, so that text=True is the option."""
    return _tool.picture("svg", tool_path(), symbology, text, path, **options)


def png(symbology, text, path=None, /, **options):
    """The PNG picture of `text` in `symbology` as bytes, or written to
    `path` (then None); the options as for svg(), and dpi=600 for the
    resolution the PNG names."""
    return _tool.picture("png", tool_path(), symbology, text, path, **options)


def font(name, path=None, /, **options):
    """The TrueType file of the Kavrel font `name` ("code128", "eanupc",
    "matrix", or a command that draws in it such as "upca") as bytes, or
    written to `path` (then None). Keyword options are the tool's: reduce=25
    (percent of a module), reduce_dots=1 with dpi=300 (and x_dim=0.33),
    height=30, wide=2.5, woff2=True for the WOFF2 file."""
    return _tool.font(tool_path(), name, path, **options)
