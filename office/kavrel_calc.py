# SPDX-License-Identifier: Apache-2.0
"""Kavrel's Calc add-in: the encoders as spreadsheet functions.

A UNO component that Calc calls for =KV_CODE39(A2) and the rest. Each function
turns its cell into the bytes the encoders read, calls the export of the
Kavrel library through ctypes (the one the extension carries, libkavrel.so on
Linux x86-64 and Kavrel.dll on Windows, else the system's libkavrel.so.1),
and returns the glyph string. A text that the export refuses (the empty glyph string) and a character outside
Latin-1 raise an exception, which Calc shows as the error value #VALUE!; an
option combination that the library cannot draw shows as Err:502 (invalid
argument).
"""

import ctypes
import os
import platform
import re
import struct
import sys

import uno
import unohelper
from com.sun.star.lang import IllegalArgumentException, XServiceInfo, XServiceName
from com.sun.star.uno import RuntimeException
from org.kavrel.calc import XBarcodeFunctions

import kavrel_functions as table

# How Calc hands over a number of 17 digits or more: in exponent form, its
# digits beyond the 15th already lost ("1.23456789012346E+019").
_NUMBER_IN_EXPONENT_FORM = re.compile(r"-?\d(?:\.\d+)?E[+-]\d{3}")


# The system's library, by its SONAME, for an extension that carries none:
# the one the Debian package libreoffice-kavrel installs among LibreOffice's
# bundled extensions, beside the kavrel package's library of its version.
SYSTEM_LIBRARY = "libkavrel.so.1"


def _library_file():
    """The Kavrel library of this platform: the one the extension carries for
    it (the DLL of the office's bitness on Windows), else, on Linux, the
    system's, which the dynamic loader finds."""
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib")
    if sys.platform == "win32":
        sub = "windows_x86_64" if struct.calcsize("P") == 8 else "windows_x86"
        return os.path.join(here, sub, "Kavrel.dll")
    if sys.platform.startswith("linux"):
        carried = os.path.join(here, "linux_x86_64", "libkavrel.so")
        if platform.machine() in ("x86_64", "AMD64") and os.path.exists(carried):
            return carried
        return SYSTEM_LIBRARY
    raise RuntimeError("Kavrel: no library for %s %s in the extension"
                       % (sys.platform, platform.machine()))


class _Library:
    """The exports, with the BSTR functions of the platform."""

    def __init__(self, path):
        if sys.platform == "win32":
            # The encoders are __stdcall on 32-bit Windows; BSTRs are OLE's.
            self._lib = ctypes.WinDLL(path)
            bstr = ctypes.WinDLL("oleaut32")
        else:
            self._lib = ctypes.CDLL(path)
            bstr = self._lib
        self._alloc = bstr.SysAllocStringByteLen
        self._alloc.argtypes = (ctypes.c_char_p, ctypes.c_uint)
        self._alloc.restype = ctypes.c_void_p
        self._length = bstr.SysStringByteLen
        self._length.argtypes = (ctypes.c_void_p,)
        self._length.restype = ctypes.c_uint
        self._free = bstr.SysFreeString
        self._free.argtypes = (ctypes.c_void_p,)
        self._free.restype = None
        self._exports = {}

    def _export(self, name, kinds):
        fn = self._exports.get(name)
        if fn is None:
            fn = getattr(self._lib, name)
            fn.argtypes = (ctypes.c_void_p,) + tuple(ctypes.c_void_p if text else ctypes.c_short for text in kinds)
            fn.restype = ctypes.c_void_p
            self._exports[name] = fn
        return fn

    def call(self, name, data, options=()):
        """The export's glyph string for the bytes and options (16-bit
        numbers, or bytes for a further text argument); None for a null
        result."""
        fn = self._export(name, tuple(isinstance(o, bytes) for o in options))
        args = [self._alloc(data, len(data))]
        try:
            for o in options:
                if isinstance(o, bytes):
                    args.append(self._alloc(o, len(o)))
            if not all(args):
                raise MemoryError("no memory for the text")
            texts = iter(args[1:])
            result = fn(args[0], *(next(texts) if isinstance(o, bytes) else o for o in options))
        finally:
            for a in args:
                if a:
                    self._free(a)
        if not result:
            return None
        try:
            return ctypes.string_at(result, self._length(result))
        finally:
            self._free(result)


_library = None


def _get_library():
    global _library
    if _library is None:
        _library = _Library(_library_file())
    return _library


def text_bytes(text):
    """The bytes that the encoders read for a cell's text: its Latin-1 bytes.

    Calc hands the text argument as a string: an empty cell as "", a number as
    the text of the cell's input line (its digits, with no decimals for a whole
    number). Raises ValueError for a character outside Latin-1, and for a
    number that Calc could only write in exponent form."""
    if text is None:
        return b""
    if _NUMBER_IN_EXPONENT_FORM.fullmatch(text):
        raise ValueError("%s is a number whose digits a cell no longer holds; "
                         "enter it as text" % text)
    try:
        return text.encode("latin-1")
    except UnicodeEncodeError as e:
        raise ValueError("the character %r (U+%04X) is not in Latin-1"
                         % (text[e.start], ord(text[e.start])))


def flag(value, default):
    """A TRUE/FALSE option: left out gives the default; a number is TRUE when
    it is not 0 (Calc passes an empty cell as 0, so FALSE). An option whose
    default is a whole number (not TRUE or FALSE) takes a whole number."""
    if value is None:
        return default
    if not isinstance(default, bool):
        if isinstance(value, (int, float)) and not isinstance(value, bool) and float(value).is_integer():
            return int(value)
        raise table.OptionError("a whole number is needed, not %r" % (value,))
    if isinstance(value, (bool, int, float)):
        return bool(value)
    raise table.OptionError("TRUE or FALSE is needed, not %r" % (value,))


def text_option(value):
    """The bytes of a further text argument (a domain); b"" for none (left
    out, or an empty cell, which Calc passes as 0 or "")."""
    if value is None or value == "" or (isinstance(value, (int, float)) and value == 0):
        return b""
    if not isinstance(value, str):
        raise table.OptionError("a text is needed, not %r" % (value,))
    return text_bytes(value)


def part_bytes(value, argument):
    """The bytes of a further part of the text; None for none (left out, or
    an empty cell, which Calc passes as 0)."""
    if value is None or value == "" or (isinstance(value, (int, float)) and value == 0):
        return None
    if isinstance(value, float):
        if not value.is_integer() or value < 0:
            raise ValueError("%r is not a number of digits" % value)
        digits = "%d" % value
        for n in argument.lengths:
            if len(digits) <= n:
                return digits.zfill(n).encode("ascii")
        return digits.encode("ascii")
    return text_bytes(value)


def encode(function, text, *option_values, export_options=None):
    """The glyph string of a function for a cell's value, as Calc text.

    Raises ValueError for a refused text (so the cell shows an error value)
    and table.OptionError for options that cannot be drawn."""
    data = text_bytes(text)
    given = list(zip(option_values, function.arguments[1:]))
    for v, a in given:
        part = part_bytes(v, a) if a.part else None
        if part is not None:
            data += b"-" + part
    flags = [text_option(v) if a.text else flag(v, a.default) for v, a in given if not a.part]
    options = export_options if export_options is not None else function.options(*flags)
    reason = function.refuses(data)
    if reason:
        raise ValueError(reason)
    glyphs = _get_library().call(function.export, data, options)
    if glyphs is None:
        if data:
            raise MemoryError("no memory for the glyph string")
        return ""  # an empty cell draws nothing and is no error
    if not glyphs:
        raise ValueError("%s refuses this text" % function.name)
    return glyphs.decode("latin-1")


def _method(function):
    def method(self, *args):
        try:
            if function.symbology_first:
                # KV_HRI(symbology; text): the row's number is the export's option.
                return encode(function, args[1], export_options=(table.symbology_number(args[0]),))
            return encode(function, *args)
        except table.OptionError as e:
            raise IllegalArgumentException(str(e), self, 1)
        except Exception as e:
            # Any other UNO exception makes the cell #VALUE!.
            raise RuntimeException("%s: %s" % (function.name, e), self)
    method.__name__ = function.name
    return method


class BarcodeFunctions(unohelper.Base, XBarcodeFunctions, XServiceName, XServiceInfo):
    def __init__(self, ctx):
        self.ctx = ctx

    # XServiceName: Calc finds the configuration under this name.
    def getServiceName(self):
        return table.SERVICE

    # XServiceInfo
    def getImplementationName(self):
        return table.IMPLEMENTATION

    def supportsService(self, name):
        return name in self.getSupportedServiceNames()

    def getSupportedServiceNames(self):
        return (table.SERVICE, "com.sun.star.sheet.AddIn")


for _f in table.FUNCTIONS:
    setattr(BarcodeFunctions, _f.name, _method(_f))

g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(
    BarcodeFunctions, table.IMPLEMENTATION, (table.SERVICE, "com.sun.star.sheet.AddIn"))
