#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""What can be checked of vba/Kavrel.bas without Office.

For each way the VBA editor compiles it (VBA7 64-bit, VBA7 32-bit, VBA 6),
the lines that remain after its #If directives:
  - every block closes in order (Function, Sub, If, Select, For, With, Do);
  - VBA 6 sees no PtrSafe and no LongPtr, VBA7 no Declare without PtrSafe;
  - every name assigned in a procedure is a local, a parameter, a
    module-level name or the function itself (Option Explicit);
  - every Kavrel* and KVP_* procedure called is defined or declared, once;
  - every cell function (Public Function Kavrel* of the cell block) calls
    one export through a Declare whose Alias is an export of kavrel64.def,
    with as many arguments as that Declare has and as the export has in its
    descriptor.
And: a cell function for every Calc function; the module's table of the
bytes 0x80 to 0x9F is Windows-1252 (Python's codec; the positions it leaves
open stay Latin-1) and the fonts' table (src/font/fonts.cpp).

  check_module.py ROOT

tests/vba/basic_test.py imports it for the lines each VBA compiles.
"""

import codecs
import os
import re
import sys
import tomllib

failures = []
lines = []  # the module's logical lines: (number of the first line, text)


def fail(message):
    failures.append(message)


def logical_lines(text):
    """The lines of the module's text as VBA reads them: " _" continues a
    line (VBA allows at most 24 of them)."""
    out, joined, continued = [], "", 0
    for number, line in enumerate(text.split("\r\n"), 1):
        if len(line) > 1023:
            fail("line %d is longer than the 1023 characters VBA reads" % number)
        if line.endswith(" _"):
            joined += line[:-2] + " "
            continued += 1
            continue
        if continued > 24:
            fail("line %d continues %d lines, more than VBA's 24" % (number, continued))
        out.append((number, joined + line))
        joined, continued = "", 0
    return out


def code(line):
    """The line without its comment (outside string literals)."""
    out, quoted = [], False
    for ch in line:
        if ch == '"':
            quoted = not quoted
        elif ch == "'" and not quoted:
            break
        out.append(ch)
    return "".join(out).strip()


def compiled(defines):
    """The lines the editor compiles under the given #Const values."""
    out, stack = [], []
    for number, line in lines:
        c = code(line)
        m = re.fullmatch(r"#If (Not )?(\w+) Then", c)
        if m:
            stack.append([bool(m.group(1)) != defines.get(m.group(2), False), False])
            stack[-1][1] = stack[-1][0]
        elif c == "#Else":
            stack[-1][0] = not stack[-1][1]
        elif c == "#End If":
            stack.pop()
        elif c.startswith("#"):
            fail("line %d: an unknown directive %s" % (number, c))
        elif all(s[0] for s in stack):
            out.append((number, c))
    if stack:
        fail("an #If without #End If")
    return out


OPENERS = [
    (r"(Public |Private )?(Function|Sub) \w+\(.*", lambda m: "End " + m.group(2)),
    (r"If .* Then", lambda m: "End If"),
    (r"Select Case .*", lambda m: "End Select"),
    (r"For .*", lambda m: "Next"),
    (r"With .*", lambda m: "End With"),
    (r"Do( .*)?", lambda m: "Loop"),
]


def check_blocks(name, body):
    stack = []
    for number, c in body:
        if not c:
            continue
        closer = next((s for s in ("End Function", "End Sub", "End If", "End Select", "Next", "End With", "Loop")
                       if c == s or c.startswith(s + " ")), None)
        if closer:
            if not stack or stack[-1][1] != closer:
                fail("%s: line %d: %s closes %s" % (name, number, c, stack[-1] if stack else "nothing"))
            else:
                stack.pop()
            continue
        if re.match(r"(Else|ElseIf .* Then|Case .*)$", c):
            if not stack or stack[-1][1] not in ("End If", "End Select"):
                fail("%s: line %d: %s outside an If or Select" % (name, number, c))
            continue
        if "Declare " in c or c.startswith("Exit "):
            continue
        for pattern, end in OPENERS:
            m = re.match(pattern + "$", c)
            if m:
                stack.append((number, end(m)))
                break
    for number, end in stack:
        fail("%s: line %d opens a block that no %s closes" % (name, number, end))


BUILTIN_TARGETS = {"Mid$"}
DECLARED = re.compile(r"(?:Dim|Static|Private|Public|Const)\s+(.*)")


def names_of(declaration):
    """The names a Dim, Const or parameter list declares."""
    out = []
    for part in re.split(r",(?![^(]*\))", declaration):
        m = re.match(r"\s*(?:Optional\s+)?(?:ByVal\s+|ByRef\s+)?(?:Const\s+)?(\w+)", part)
        if m:
            out.append(m.group(1))
    return out


def check_config(name, defines):
    body = compiled(defines)
    check_blocks(name, body)
    text = "\n".join(c for _, c in body)
    if not defines.get("VBA7"):
        for number, c in body:
            if "PtrSafe" in c or "LongPtr" in c:
                fail("%s: line %d uses %s, which VBA 6 does not know" % (
                    name, number, "PtrSafe" if "PtrSafe" in c else "LongPtr"))
    else:
        for number, c in body:
            if "Declare " in c and "PtrSafe" not in c:
                fail("%s: line %d: a Declare without PtrSafe" % (name, number))
    declares = {}
    for number, c in body:
        m = re.match(r"(?:Public |Private )?Declare (?:PtrSafe )?(?:Function|Sub) (\w+) Lib \"([^\"]+)\""
                     r"(?: Alias \"(\w+)\")? \((.*)\)", c)
        if m:
            if m.group(1) in declares:
                fail("%s: %s is declared twice" % (name, m.group(1)))
            params = [p for p in m.group(4).split(",") if p.strip()]
            declares[m.group(1)] = (m.group(2), m.group(3) or m.group(1), len(params))
    procedures = {}
    module_names = set()
    current = None
    for number, c in body:
        m = re.match(r"(?:Public |Private )?(Function|Sub) (\w+)\((.*?)\)( As \w+)?$", c)
        if m:
            if m.group(2) in procedures or m.group(2) in declares:
                fail("%s: %s is defined twice" % (name, m.group(2)))
            current = procedures[m.group(2)] = {"line": number, "locals": set(names_of(m.group(3))) | {m.group(2)},
                                                "body": []}
            continue
        if re.match(r"End (Function|Sub)$", c):
            current = None
            continue
        if current is None:
            m = DECLARED.match(c)
            if m and "Declare " not in c:
                module_names.update(names_of(m.group(1)))
            continue
        current["body"].append((number, c))
        m = DECLARED.match(c)
        if m:
            current["locals"].update(names_of(m.group(1)))
        m = re.match(r"For Each (\w+) In ", c) or re.match(r"For (\w+) = ", c)
        if m:
            current["locals"].add(m.group(1))
    for proc, p in procedures.items():
        for number, c in p["body"]:
            for statement in re.split(r":(?=\s)", c):
                m = re.match(r"\s*(?:If .* Then )?(?:Set )?(\w+\$?)(?:\(.*?\))?\s*=(?!=)", statement)
                if m and m.group(1) not in p["locals"] | module_names | BUILTIN_TARGETS:
                    fail("%s: line %d: %s assigns %s, which nothing declares" % (name, number, proc, m.group(1)))
    for called in set(re.findall(r"\b((?:Kavrel|KVP_)\w+)\b", re.sub(r'"[^"]*"', '""', text))):
        if called not in procedures and called not in declares and called not in module_names:
            fail("%s: %s is called but neither defined nor declared" % (name, called))
    return body, declares, procedures


def exports_of_def():
    with open(os.path.join(root, "src", "frame", "kavrel64.def"), encoding="utf-8") as f:
        return set(re.findall(r"^\s*(\w+)\s*@\d+", f.read(), re.M))


def descriptor_exports():
    out = {}
    for path in sorted(os.listdir(os.path.join(root, "src"))):
        full = os.path.join(root, "src", path, "descriptor.toml")
        if os.path.exists(full):
            with open(full, "rb") as f:
                for e in tomllib.load(f).get("export", []):
                    out[e["name"]] = e
    return out


def cell_block(body):
    start = next(i for i, (n, _) in enumerate(lines) if "' BEGIN cell functions" in lines[i][1])
    end = next(i for i, (n, _) in enumerate(lines) if "' END cell functions" in lines[i][1])
    first, last = lines[start][0], lines[end][0]
    return [(n, c) for n, c in body if first < n < last]


def main():
    global root
    root = sys.argv[1]
    with open(os.path.join(root, "vba", "Kavrel.bas"), encoding="utf-8", newline="") as f:
        lines.extend(logical_lines(f.read()))
    def_exports = exports_of_def()
    descriptors = descriptor_exports()
    calc = {name for name, e in descriptors.items() if "calc" in e}
    for config, defines in (("VBA7 64-bit", {"VBA7": True, "Win64": True}), ("VBA7 32-bit", {"VBA7": True}),
                            ("VBA 6", {})):
        body, declares, procedures = check_config(config, defines)
        called = set()
        for number, c in cell_block(body):
            m = re.match(r"Public Function (Kavrel\w+)\(", c)
            if m:
                cell = m.group(1)
                calls = []
            for k in re.finditer(r"\b(KVP_\w+)\((.*)\)\)$", c):
                calls.append(k)
                lib, alias, params = declares.get(k.group(1), (None, None, None))
                args = [a for a in re.split(r",(?![^(]*\))", k.group(2)) if a.strip()]
                if lib != "Kavrel.dll" or alias not in def_exports:
                    fail("%s: %s calls %s, which is no export of Kavrel.dll" % (config, cell, k.group(1)))
                    continue
                want = 1 + len(descriptors[alias].get("args", []))
                if not len(args) == params == want:
                    fail("%s: %s passes %d arguments to %s, declared with %d; %s takes %d" %
                         (config, cell, len(args), k.group(1), params, alias, want))
                called.add(alias)
            if c == "End Function" and len(calls) != 1:
                fail("%s: %s calls %d exports, not one" % (config, cell, len(calls)))
        if called != calc:
            fail("%s: the cell functions call %s; the exports with a Calc function are %s" %
                 (config, sorted(called), sorted(calc)))
    # The table of KavrelChar: Windows-1252, and the fonts' code points.
    text = "\n".join(c for _, c in lines)
    m = re.search(r"High = Array\(([^)]*)\)", text)
    table = [int(v.strip().rstrip("&").replace("&H", ""), 16) for v in m.group(1).split(",")] if m else []
    want = []
    for b in range(0x80, 0xA0):
        try:
            want.append(ord(codecs.decode(bytes([b]), "cp1252")))
        except UnicodeDecodeError:
            want.append(b)
    if table != want:
        fail("KavrelChar's table is not Windows-1252: %s" % [hex(v) for v in table])
    with open(os.path.join(root, "src", "font", "fonts.cpp"), encoding="utf-8") as f:
        fonts = re.search(r"kWindows1252High = \{([^}]*)\}", f.read())
    if not fonts or [int(v, 16) for v in re.findall(r"0x[0-9A-Fa-f]+", fonts.group(1))] != table:
        fail("KavrelChar's table is not the fonts' kWindows1252High")
    for message in failures:
        print("Kavrel.bas: " + message)
    print("Kavrel.bas: %d problem%s" % (len(failures), "" if len(failures) == 1 else "s"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
