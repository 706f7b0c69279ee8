#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""vba/Kavrel.bas in a real Basic: LibreOffice's, in its VBA mode (Option
VBASupport 1), over a UNO connection to a headless soffice.

The module as each VBA compiles it (VBA7 64-bit, VBA7 32-bit, VBA 6: its #If
directives resolved by check_module.py) must compile there whole, each in a
library of its own; then in each, its helpers run on a table
of cell values: the text a cell gives (numbers as their digits), the routing
code joined to an IMb text, which texts can cross as Latin-1, the character
of each glyph byte, the symbology by name, and the cell functions' answers
that need no DLL (an empty cell, an option they refuse, a name they do not
know). The expected values come from elsewhere: Calc's add-in (its rules
for a routing code and a number cell), Python's Windows-1252 codec, the
table of symbologies.

What LibreOffice Basic does not do as VBA does is left out: it runs no
Declare on Linux (so nothing here loads Kavrel.dll or calls an export), it
copies a Byte array into a String by characters rather than by bytes (so
the bytes themselves are not compared), and it cannot compile a late-bound
".Value" of a Variant (the line that reads a Range's value is dropped).

  basic_test.py ROOT WORK_DIR   (the system's python3, which has python3-uno)
"""

import codecs
import os
import re
import sys

root, work = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(root, "tests", "vba"))
import check_module  # noqa: E402

sys.path.insert(0, os.path.join(root, "tests", "calc"))
import office  # noqa: E402

import uno  # noqa: E402,F401  LibreOffice's bridge (python3-uno): makes com.sun.star importable
from com.sun.star.beans import PropertyValue  # noqa: E402

# (Basic expression, the text it must give). Each is evaluated on its own,
# under On Error, so that one failure names itself.
NUMBER_CELLS = [
    ('KavrelString(12345678901231#)', "12345678901231"),  # a GTIN-14 number cell, never 1.23E+13
    ('KavrelString(CDbl(40))', "40"),
    ('KavrelString(CCur(7))', "7"),
    ('KavrelString("0401")', "0401"),
]
# Calc's rule (office/kavrel_calc.py, part_bytes): a number is padded with
# zeros to the least length that holds it; 0, an empty cell or "" is none.
ROUTING = [
    ('KavrelJoin("01234567094987654321", Array(5, 9, 11), 1234)', "01234567094987654321-01234"),
    ('KavrelJoin("01234567094987654321", Array(5, 9, 11), 123456)', "01234567094987654321-000123456"),
    ('KavrelJoin("01234567094987654321", Array(5, 9, 11), 1234567890)', "01234567094987654321-01234567890"),
    ('KavrelJoin("01234567094987654321", Array(5, 9, 11), "012")', "01234567094987654321-012"),
    ('KavrelJoin("01234567094987654321", Array(5, 9, 11))', "01234567094987654321"),
    ('KavrelJoin("01234567094987654321", Array(5, 9, 11), 0)', "01234567094987654321"),
    ('KavrelJoin("01234567094987654321", Array(5, 9, 11), "")', "01234567094987654321"),
    ('KavrelJoin("01234567094987654321", Array(5, 9, 11), Empty)', "01234567094987654321"),
]
# Which cell values cross: Latin-1 characters only, no zero character, no
# number of more digits than a cell keeps, no error value.
TEXTS = [
    ('KavrelBytes("Gr" & ChrW(252) & ChrW(223) & "e", D)', "True"),
    ('KavrelBytes(ChrW(255), D)', "True"),
    ('KavrelBytes(ChrW(&H20AC), D)', "False"),  # the euro sign is not Latin-1
    ('KavrelBytes("A" & ChrW(&H100), D)', "False"),
    ('KavrelBytes("A" & ChrW(0) & "B", D)', "False"),
    ('KavrelBytes(999999999999999#, D)', "True"),
    ('KavrelBytes(1E+15, D)', "False"),
    ('KavrelBytes(CVErr(2042), D)', "False"),
    ('KavrelBytes("", D)', "True"),
]
# The cell functions' answers before any call of the DLL.
CELLS = [
    ('KavrelCode128(Empty)', ""),  # an empty cell draws nothing, as in Calc
    ('KavrelQRCode("", 2)', ""),
    ('TypeName(KavrelCode39("ABC", False, True))', "Error"),  # a check character needs full ASCII
    ('CStr(CLng(KavrelCode39("ABC", False, True)))', "2015"),  # #VALUE!
    ('TypeName(KavrelHRI("no-such-symbology", "123"))', "Error"),
    ('TypeName(KavrelEAN13(ChrW(&H20AC)))', "Error"),
    ('TypeName(KavrelEAN13(1E+16))', "Error"),
]


def glyph_cases():
    """Every byte's character: Windows-1252 from 0x80 to 0x9F where it
    defines one, else Latin-1."""
    out = []
    for b in range(256):
        try:
            want = ord(codecs.decode(bytes([b]), "cp1252")) if 0x80 <= b <= 0x9F else b
        except UnicodeDecodeError:
            want = b
        out.append(('CStr(KavrelChar(%d))' % b, str(want)))
    return out


def symbology_cases():
    """Each row's command, in any case, by the ids of the descriptors."""
    out = []
    for path in sorted(os.listdir(os.path.join(root, "src"))):
        full = os.path.join(root, "src", path, "descriptor.toml")
        if not os.path.exists(full):
            continue
        import tomllib
        with open(full, "rb") as f:
            for s in tomllib.load(f).get("symbology", []):
                out.append(('CStr(KavrelSymbology("%s"))' % s["command"].upper(), str(s["id"])))
    out += [('CStr(KavrelSymbology("ean 13"))', "-1"), ('CStr(KavrelSymbology(7))', "-1")]
    return out


VIEWS = {"VBA7x64": {"VBA7": True, "Win64": True}, "VBA7x86": {"VBA7": True}, "VBA6": {}}


def module_source(cases, defines):
    body = []
    for _, line in check_module.compiled(defines):
        if line.startswith("Attribute "):
            continue
        # A Range's value, read late-bound: LibreOffice cannot compile it.
        if re.fullmatch(r"If IsObject\((\w+)\) Then \1 = \1\.Value", line):
            continue
        body.append(line)
    probe = ["", "Public Function KavrelProbe(ByVal Index As Integer) As String",
             "    Dim D As String", "    On Error GoTo Failed", "    Select Case Index"]
    for i, (expression, _) in enumerate(cases):
        probe.append("    Case %d: KavrelProbe = %s" % (i, expression))
    probe += ["    End Select", "    Exit Function", "Failed:",
              '    KavrelProbe = "error " & Err.Number & ": " & Err.Description', "End Function",
              "Public Function KavrelPing() As String", '    KavrelPing = "compiled"', "End Function"]
    return "Option VBASupport 1\n" + "\n".join(body + probe) + "\n"


def main():
    cases = NUMBER_CELLS + ROUTING + TEXTS + CELLS + glyph_cases() + symbology_cases()
    with open(os.path.join(root, "vba", "Kavrel.bas"), encoding="utf-8", newline="") as f:
        check_module.lines.extend(check_module.logical_lines(f.read()))
    # An office of the test's own: a profile in WORK_DIR, none of the
    # machine's bundled extensions, the system's PATH (its embedded Python).
    failures = []
    with office.Office(work).uno_session("kavrel-vba-test") as ctx:
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        hidden = PropertyValue()
        hidden.Name, hidden.Value = "Hidden", True
        doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,))
        try:
            libraries = doc.BasicLibraries
            for view, defines in VIEWS.items():
                libraries.createLibrary(view).insertByName("Kavrel", module_source(cases, defines))
            scripts = doc.getScriptProvider()

            def run(view, name, *args):
                url = "vnd.sun.star.script:%s.Kavrel.%s?language=Basic&location=document" % (view, name)
                return scripts.getScript(url).invoke(args, (), ())[0]

            for view in VIEWS:
                if run(view, "KavrelPing") != "compiled":
                    failures.append("%s: the module does not compile in LibreOffice Basic" % view)
                    continue
                for i, (expression, want) in enumerate(cases):
                    got = run(view, "KavrelProbe", i)
                    if got != want:
                        failures.append("%s: %s is %r, not %r" % (view, expression, got, want))
        finally:
            doc.close(True)
    for f in failures:
        print("FAIL", f)
    print("Kavrel.bas in LibreOffice Basic: %d views, %d cases each, %d failures" %
          (len(VIEWS), len(cases), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
