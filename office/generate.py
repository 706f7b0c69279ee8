#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the files of the Kavrel Calc extension that follow from the table of
functions (pythonpath/kavrel_functions.py): the type library's IDL, the
Function Wizard's texts, the component registration, the manifest and the
description.

  generate.py OUT_DIR VERSION PLATFORM[,PLATFORM...]

PLATFORM "all" writes no platform: the extension that carries no library, and
loads the system's, fits whatever machine the library's package is built for.
"""

import os
import sys
from xml.sax.saxutils import escape, quoteattr

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "pythonpath"))
import kavrel_functions as table  # noqa: E402


def idl():
    lines = ["// Written by the build from the table of functions; do not edit."]
    lines += ["module %s {" % m for m in table.MODULE]
    lines.append("interface %s" % table.INTERFACE)
    lines.append("{")
    for f in table.FUNCTIONS:
        # The text is a string: Calc hands an empty cell as "" (as "any" it
        # would be the number 0) and a number as its input-line text. The
        # options and the further parts are "any", which Calc lets a
        # formula leave out.
        args = ", ".join("[in] %s %s" % ("any" if a.optional else "string", a.identifier)
                         for a in f.arguments)
        lines.append("    string %s(%s);" % (f.name, args))
    lines.append("};")
    lines += ["};"] * len(table.MODULE)
    return "\n".join(lines) + "\n"


def value(prop, text, lang="en"):
    lang_attr = ' xml:lang="%s"' % lang if lang else ""
    return ('<prop oor:name="%s"><value%s>%s</value></prop>'
            % (prop, lang_attr, escape(text)))


def xcu():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!-- Written by the build from the table of functions; do not edit. -->',
           '<oor:component-data xmlns:oor="http://openoffice.org/2001/registry"'
           ' xmlns:xs="http://www.w3.org/2001/XMLSchema"'
           ' oor:name="CalcAddIns" oor:package="org.openoffice.Office">',
           ' <node oor:name="AddInInfo">',
           '  <node oor:name=%s oor:op="replace">' % quoteattr(table.IMPLEMENTATION),
           '   <node oor:name="AddInFunctions">']
    for f in table.FUNCTIONS:
        out.append('    <node oor:name=%s oor:op="replace">' % quoteattr(f.name))
        out.append('     ' + value("DisplayName", f.name))
        out.append('     ' + value("Description", f.description))
        out.append('     ' + value("Category", table.CATEGORY, lang=None))
        out.append('     ' + value("CompatibilityName", f.name))
        out.append('     <node oor:name="Parameters">')
        for a in f.arguments:
            out.append('      <node oor:name=%s oor:op="replace">' % quoteattr(a.identifier))
            out.append('       ' + value("DisplayName", a.name))
            out.append('       ' + value("Description", a.help))
            out.append('      </node>')
        out.append('     </node>')
        out.append('    </node>')
    out += ['   </node>', '  </node>', ' </node>', '</oor:component-data>']
    return "\n".join(out) + "\n"


def components():
    services = "".join('   <service name=%s/>\n' % quoteattr(s)
                       for s in (table.SERVICE, "com.sun.star.sheet.AddIn"))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<components xmlns="http://openoffice.org/2010/uno-components">\n'
            ' <component loader="com.sun.star.loader.Python" uri="kavrel_calc.py">\n'
            '  <implementation name=%s>\n%s  </implementation>\n'
            ' </component>\n'
            '</components>\n') % (quoteattr(table.IMPLEMENTATION), services)


def manifest():
    entries = (("application/vnd.sun.star.uno-typelibrary;type=RDB", "Kavrel.rdb"),
               ("application/vnd.sun.star.uno-components", "Kavrel.components"),
               ("application/vnd.sun.star.configuration-data", "CalcAddIns.xcu"))
    body = "".join(' <manifest:file-entry manifest:media-type=%s manifest:full-path=%s/>\n'
                   % (quoteattr(t), quoteattr(p)) for t, p in entries)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<manifest:manifest xmlns:manifest="http://openoffice.org/2001/manifest">\n'
            + body + '</manifest:manifest>\n')


def description(version, platforms):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<description xmlns="http://openoffice.org/extensions/description/2006"\n'
            '             xmlns:xlink="http://www.w3.org/1999/xlink">\n'
            ' <identifier value="org.kavrel.calc"/>\n'
            ' <version value=%s/>\n'
            '%s'
            ' <display-name><name lang="en">Kavrel barcode functions</name></display-name>\n'
            ' <extension-description><src lang="en" xlink:href="description-en.txt"/></extension-description>\n'
            '</description>\n') % (quoteattr(version),
                                    "" if platforms == "all" else ' <platform value=%s/>\n' % quoteattr(platforms))


def description_text():
    names = ", ".join(f.name for f in table.FUNCTIONS)
    return ("Barcode functions for Calc: %s. Each returns the glyph string "
            "that draws the barcode when the cell is set in the matching "
            "Kavrel font.\n" % names)


def main(out_dir, version, platforms):
    files = {
        "XBarcodeFunctions.idl": idl(),
        "CalcAddIns.xcu": xcu(),
        "Kavrel.components": components(),
        "META-INF/manifest.xml": manifest(),
        "description.xml": description(version, platforms),
        "description-en.txt": description_text(),
    }
    for name, text in files.items():
        path = os.path.join(out_dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        # Written only when changed, so that the build does not redo the rest.
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        except FileNotFoundError:
            pass
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
