#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# Copyright The Kavrel Authors. Licensed under the Apache License, Version 2.0.
"""Writes the constant AI table of GS1 parsing from the GS1 Barcode Syntax
Dictionary (third_party/gs1/gs1-syntax-dictionary.txt).

    make_ai_table.py DICTIONARY OUTPUT

The output is a C++ fragment that src/gs1/ai_table.hpp includes inside
namespace kavrel::gs1, after the types it fills: the linter enumeration, one
row per AI (ranges expanded), and the pools the rows point into for their
mandatory associations (req), invalid pairings (ex) and Digital Link
qualifier sequences (dlpkey). Standard library only; runs offline.
"""

import re
import sys

FLAG_CHARS = set("*!?\"$%&'()+,-./:;<=>@[\\]^_`{|}~")
COMPONENT = re.compile(r"^(\[?)([NXYZ])(?:(\d*)(\.\.))?(\d+)(\]?)((?:,[a-z0-9]+)*)$")
PATTERN = re.compile(r"^[0-9n]{2,4}$")
CHARSETS = {"N": "kNumeric", "X": "kCset82", "Y": "kCset39", "Z": "kCset64"}


class DictionaryError(Exception):
    pass


def parse_component(token, where):
    m = COMPONENT.match(token)
    if not m:
        raise DictionaryError(f"{where}: component {token!r} is not understood")
    opening, kind, low, dots, high, closing, linters = m.groups()
    if (opening == "[") != (closing == "]"):
        raise DictionaryError(f"{where}: unbalanced brackets in {token!r}")
    high = int(high)
    low = int(low) if low else (1 if dots else high)
    if low < 1 or low > high or high > 99:
        raise DictionaryError(f"{where}: bad length in {token!r}")
    names = [n for n in linters.split(",") if n]
    if len(names) > 3:
        raise DictionaryError(f"{where}: more than three linters in {token!r}")
    notation = f"{'[' if opening else ''}{kind}{'..' if dots else ''}{high}{']' if closing else ''}"
    if dots and low != 1:
        notation = f"{'[' if opening else ''}{kind}{low}..{high}{']' if closing else ''}"
    return {"charset": kind, "min": low, "max": high, "optional": bool(opening), "linters": names, "notation": notation}


def parse_patterns(text, where):
    items = text.split(",")
    for item in items:
        for p in item.split("+"):
            if not PATTERN.match(p):
                raise DictionaryError(f"{where}: AI pattern {p!r} is not understood")
    return items


def expand(ais, where):
    if "-" not in ais:
        return [ais]
    first, last = ais.split("-")
    if len(first) != len(last) or not first.isdigit() or not last.isdigit() or int(first) > int(last):
        raise DictionaryError(f"{where}: bad range {ais!r}")
    return [str(n).zfill(len(first)) for n in range(int(first), int(last) + 1)]


def parse(lines):
    release = None
    entries = []
    for number, raw in enumerate(lines, 1):
        where = f"line {number}"
        m = re.match(r"^# Release: (\S+)", raw)
        if m:
            release = m.group(1)
        line = raw.rstrip("\n")
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        body, _, title = line.partition("#")
        title = title.strip()
        tokens = body.split()
        ais = expand(tokens[0], where)
        rest = tokens[1:]
        flags = ""
        if rest and all(c in FLAG_CHARS for c in rest[0]):
            flags = rest.pop(0)
        components = []
        while rest and COMPONENT.match(rest[0]):
            components.append(parse_component(rest.pop(0), where))
        if not 1 <= len(components) <= 5:
            raise DictionaryError(f"{where}: {len(components)} components")
        seen_optional = False
        for i, c in enumerate(components):
            if seen_optional and not c["optional"]:
                raise DictionaryError(f"{where}: a mandatory component after an optional one")
            seen_optional |= c["optional"]
            if c["min"] != c["max"] and i + 1 != len(components):
                raise DictionaryError(f"{where}: a variable component before the last")
        req, ex, dl_key, dl_sequences = [], [], False, []
        for attribute in rest:
            key, equals, value = attribute.partition("=")
            if key == "req" and equals:
                req.append([alt.split("+") for alt in parse_patterns(value, where)])
            elif key == "ex" and equals:
                ex.extend(parse_patterns(value, where))
            elif key == "dlpkey":
                if dl_key:
                    raise DictionaryError(f"{where}: dlpkey twice")
                dl_key = True
                if equals:
                    for sequence in value.split("|"):
                        dl_sequences.append(parse_patterns(sequence, where))
            else:
                raise DictionaryError(f"{where}: attribute {attribute!r} is not understood")
        for ai in ais:
            entries.append({
                "ai": ai, "fixed": "*" in flags, "dl_attribute": "?" in flags, "components": components,
                "req": req, "ex": ex, "dl_key": dl_key, "dl_sequences": dl_sequences, "title": title,
            })
    if release is None:
        raise DictionaryError("no release line")
    return release, entries


def cpp_string(s):
    out = []
    for ch in s:
        if ch in "\\\"":
            out.append("\\" + ch)
        elif 32 <= ord(ch) < 127:
            out.append(ch)
        else:
            out.extend(f"\\x{b:02X}\"\"" for b in ch.encode("utf-8"))
    return '"' + "".join(out) + '"'


def linter_enumerator(name):
    return "k" + name[0].upper() + name[1:]


def generate(release, entries):
    linters = sorted({n for e in entries for c in e["components"] for n in c["linters"]})
    patterns, pattern_index = [], {}
    groups, group_index = [], {}
    rules, rule_index = [], {}

    def pattern_span(items):
        # A run of the pattern pool holding these items in order.
        key = tuple(items)
        if key not in pattern_index:
            pattern_index[key] = (len(patterns), len(items))
            patterns.extend(items)
        return pattern_index[key]

    def group_span(alternatives):
        key = tuple(tuple(a) for a in alternatives)
        if key not in group_index:
            spans = [pattern_span(a) for a in alternatives]
            group_index[key] = (len(groups), len(spans))
            groups.extend(spans)
        return group_index[key]

    def rule_span(rule_list):
        key = tuple(tuple(tuple(a) for a in r) for r in rule_list)
        if key not in rule_index:
            spans = [group_span(r) for r in rule_list]
            rule_index[key] = (len(rules), len(spans))
            rules.extend(spans)
        return rule_index[key]

    # The AIs, notations and titles, one after the other in kAiText; a row
    # holds where each of its three starts and its length in bytes.
    text = []
    text_size = 0

    def place(s):
        nonlocal text_size
        at = text_size
        size = len(s.encode("utf-8"))
        text.append(s)
        text_size += size
        return f"{{{at}, {size}}}"

    rows = []
    for e in entries:
        req = rule_span(e["req"]) if e["req"] else (0, 0)
        ex = pattern_span(e["ex"]) if e["ex"] else (0, 0)
        dl = group_span(e["dl_sequences"]) if e["dl_sequences"] else (0, 0)
        comps = []
        for c in e["components"]:
            names = ", ".join(f"Linter::{linter_enumerator(n)}" for n in c["linters"])
            comps.append(f"{{Charset::{CHARSETS[c['charset']]}, {c['min']}, {c['max']}, "
                         f"{'true' if c['optional'] else 'false'}, {len(c['linters'])}, {{{names}}}}}")
        flags = []
        if e["fixed"]:
            flags.append("kPredefinedLength")
        if e["dl_attribute"]:
            flags.append("kDlDataAttribute")
        if e["dl_key"]:
            flags.append("kDlPrimaryKey")
        notation = " ".join(c["notation"] for c in e["components"])
        rows.append(
            f"    {{{place(e['ai'])}, {' | '.join(flags) or '0'}, {len(comps)}, {{{{{', '.join(comps)}}}}},\n"
            f"     {{{req[0]}, {req[1]}}}, {{{ex[0]}, {ex[1]}}}, {{{dl[0]}, {dl[1]}}}, "
            f"{place(notation)}, {place(e['title'])}}},")

    out = []
    out.append("// Generated by src/gs1/make_ai_table.py from the GS1 Barcode Syntax Dictionary")
    out.append(f"// (third_party/gs1, release {release}). Do not edit: the build writes it again.")
    out.append("// Included by src/gs1/ai_table.hpp inside namespace kavrel::gs1.")
    out.append("")
    out.append(f"inline constexpr std::string_view kDictionaryRelease = {cpp_string(release)};")
    out.append("")
    out.append("// Every linter the dictionary names, in the order of their names.")
    out.append("enum class Linter : std::uint8_t {")
    for n in linters:
        out.append(f"  {linter_enumerator(n)},")
    out.append("};")
    out.append(f"inline constexpr std::size_t kLinterCount = {len(linters)};")
    out.append("inline constexpr std::array<std::string_view, kLinterCount> kLinterNames = {")
    out.append("    " + ", ".join(cpp_string(n) for n in linters) + ",")
    out.append("};")
    out.append("")
    out.append("// The AIs and AI patterns of the associations and qualifier sequences.")
    out.append(f"inline constexpr std::array<std::string_view, {max(len(patterns), 1)}> kPatternPool = {{")
    for i in range(0, len(patterns), 12):
        out.append("    " + ", ".join(cpp_string(p) for p in patterns[i:i + 12]) + ",")
    out.append("};")
    out.append("// Runs of kPatternPool: the AIs of one alternative (all needed), or a qualifier sequence.")
    out.append(f"inline constexpr std::array<PoolSpan, {max(len(groups), 1)}> kGroupPool = {{{{")
    for i in range(0, len(groups), 8):
        out.append("    " + ", ".join(f"{{{a}, {b}}}" for a, b in groups[i:i + 8]) + ",")
    out.append("}};")
    out.append("// Runs of kGroupPool: one req attribute, whose alternatives (one needed) they are.")
    out.append(f"inline constexpr std::array<PoolSpan, {max(len(rules), 1)}> kRulePool = {{{{")
    for i in range(0, len(rules), 8):
        out.append("    " + ", ".join(f"{{{a}, {b}}}" for a, b in rules[i:i + 8]) + ",")
    out.append("}};")
    out.append("")
    out.append("// The AIs, notations and titles of kAiTable, one after the other: a table of")
    out.append("// places in it needs no relocation when the program starts, as one of")
    out.append("// pointers would.")
    out.append(f"inline constexpr char kAiText[{text_size + 1}] =")
    for i in range(0, len(text), 8):
        out.append("    " + " ".join(cpp_string(t) for t in text[i:i + 8]))
    out.append("    \"\";")
    out.append("")
    out.append("// One row per AI, in the dictionary's (lexical) order.")
    out.append(f"inline constexpr std::array<AiFormat, {len(rows)}> kAiTable = {{{{")
    out.extend(rows)
    out.append("}};")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 3:
        print("usage: make_ai_table.py DICTIONARY OUTPUT", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        try:
            release, entries = parse(f.readlines())
        except DictionaryError as e:
            print(f"{argv[1]}: {e}", file=sys.stderr)
            return 1
    text = generate(release, entries)
    with open(argv[2], "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
