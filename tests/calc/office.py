# SPDX-License-Identifier: Apache-2.0
"""A LibreOffice of the test's own: a fresh profile under the build tree, the
extension added to it with unopkg, flat spreadsheets converted headless.

The office sees none of the machine's bundled extensions (an empty folder in
their place), so that a libreoffice-kavrel installed on the machine, which
would answer the same functions, never stands in for the extension under
test; the check of that package asks for the machine's."""

import contextlib
import csv
import hashlib
import io
import os
import re
import shutil
import subprocess
import time
import xml.sax.saxutils

EXTENSION_ID = "org.kavrel.calc"
# How a formula names an add-in function in a spreadsheet file: the add-in's
# service and the function, as Calc itself writes it.
ADDIN = "ORG.KAVREL.CALC.BARCODEFUNCTIONS."
TIMEOUT = 180


class Office:
    def __init__(self, work_dir, machine_extensions=False):
        self.work_dir = os.path.abspath(work_dir)
        self.profile = os.path.join(self.work_dir, "profile")
        self.args = ["-env:UserInstallation=file://" + self.profile]
        if not machine_extensions:
            bundled = os.path.join(self.work_dir, "no-bundled-extensions")
            os.makedirs(bundled, exist_ok=True)
            self.args.append("-env:BUNDLED_EXTENSIONS=file://" + bundled)
        # The office's embedded Python finds its library through PATH: a PATH
        # that puts another Python first (a virtual environment, pyenv) makes
        # the add-in fail to load on the office's first start.
        self.env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", PATH="/usr/bin:/bin")
        self.env.pop("DISPLAY", None)

    def unopkg(self, *args):
        cmd = ["unopkg", *args, *self.args]
        # unopkg refuses to work on a user profile as root: map root to a
        # plain user in a user namespace of its own, which keeps the access
        # to the files it had.
        if os.geteuid() == 0:
            cmd = ["unshare", "--user", "--map-user=1000", "--map-group=1000", *cmd]
        run = subprocess.run(cmd, env=self.env, capture_output=True, text=True, timeout=TIMEOUT)
        if run.returncode != 0:
            raise AssertionError("%s failed (%d):\n%s%s" % (" ".join(cmd), run.returncode,
                                                           run.stdout, run.stderr))
        return run.stdout

    @contextlib.contextmanager
    def uno_session(self, name):
        """A headless soffice on this profile, listening on a pipe of its own,
        and its UNO component context; the office ends with the block."""
        import uno  # LibreOffice's bridge (python3-uno): only the system's Python has it
        pipe = "%s-%d" % (name, os.getpid())
        soffice = subprocess.Popen(["soffice", *self.args, "--headless", "--norestore", "--invisible",
                                    "--accept=pipe,name=%s;urp;" % pipe],
                                   env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            local = uno.getComponentContext()
            resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
            deadline = time.monotonic() + 90
            while True:
                try:
                    ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                    break
                except Exception:
                    if time.monotonic() > deadline or soffice.poll() is not None:
                        raise AssertionError("no UNO connection to soffice")
                    time.sleep(0.2)
            yield ctx
            try:
                ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx).terminate()
            except Exception:
                pass  # the bridge closes as the office ends
            soffice.wait(timeout=60)
        finally:
            if soffice.poll() is None:
                soffice.kill()
                soffice.wait()

    def installed(self):
        return re.findall(r"^Identifier: (\S+)", self.unopkg("list"), re.M)

    def convert(self, source, target_filter, out_dir):
        """Converts a file with one soffice start; returns the output's path."""
        os.makedirs(out_dir, exist_ok=True)
        cmd = ["soffice", *self.args, "--headless", "--norestore",
               "--convert-to", target_filter, "--outdir", out_dir, source]
        run = subprocess.run(cmd, env=self.env, capture_output=True, text=True, timeout=TIMEOUT)
        ext = target_filter.split(":")[0]
        out = os.path.join(out_dir, os.path.splitext(os.path.basename(source))[0] + "." + ext)
        if run.returncode != 0 or not os.path.exists(out):
            raise AssertionError("soffice did not convert %s (%d):\n%s%s"
                                 % (source, run.returncode, run.stdout, run.stderr))
        return out

    def csv_rows(self, fods, out_dir):
        """The sheet's cells as shown (formulas recalculated), row by row."""
        # Comma, double quote, UTF-8, from line 1; cells as shown.
        out = self.convert(fods, "csv:Text - txt - csv (StarCalc):44,34,76,1", out_dir)
        with open(out, encoding="utf-8", newline="") as f:
            return list(csv.reader(f))

    def snapshot(self):
        """Every file of the profile's extension areas with its digest."""
        files = {}
        for area in ("user/uno_packages", "user/extensions"):
            root = os.path.join(self.profile, area)
            for dirpath, _, names in os.walk(root):
                for name in names:
                    path = os.path.join(dirpath, name)
                    with open(path, "rb") as f:
                        files[os.path.relpath(path, self.profile)] = hashlib.sha256(f.read()).hexdigest()
        return files


def empty_registry(path):
    """True for what the extension manager leaves when nothing is registered:
    an empty file, an empty package map, a database element with no entries."""
    with open(path, "rb") as f:
        data = f.read().strip()
    if data in (b"", b"Pmp1"):
        return True
    body = re.sub(rb"^<\?xml[^>]*\?>\s*", b"", data)
    if re.fullmatch(rb"<[^<>]*/>", body):
        return True
    # A unorc that names its origin and no services or types.
    return all(re.fullmatch(rb"ORIGIN=.*|UNO_\w+=\s*", line) for line in data.splitlines())


# ---- flat spreadsheets -------------------------------------------------------

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "of": "urn:oasis:names:tc:opendocument:xmlns:of:1.2",
}


def attr(value):
    return xml.sax.saxutils.quoteattr(value)


def string_cell(text, style=None):
    s = ' table:style-name=%s' % attr(style) if style else ""
    return '<table:table-cell%s office:value-type="string"><text:p>%s</text:p></table:table-cell>' % (
        s, xml.sax.saxutils.escape(text))


def number_cell(value):
    return '<table:table-cell office:value-type="float" office:value=%s/>' % attr(repr(value))


def empty_cell():
    return "<table:table-cell/>"


def formula_cell(formula, style=None):
    """A formula without a stored result, so that loading computes it."""
    s = ' table:style-name=%s' % attr(style) if style else ""
    return '<table:table-cell%s table:formula=%s/>' % (s, attr("of:=" + formula))


def document(rows, styles="", master_styles="", columns="", table_style=None, print_range=None):
    """A flat spreadsheet of one sheet; rows are lists of cell XML, or
    (row style, cells)."""
    ns = " ".join("xmlns:%s=%s" % (k, attr(v)) for k, v in NS.items())
    table_attrs = ' table:style-name=%s' % attr(table_style) if table_style else ""
    if print_range:
        table_attrs += ' table:print-ranges=%s' % attr(print_range)
    body = []
    for row in rows:
        style, cells = row if isinstance(row, tuple) else (None, row)
        s = ' table:style-name=%s' % attr(style) if style else ""
        body.append("<table:table-row%s>%s</table:table-row>" % (s, "".join(cells)))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document %s office:version="1.3" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
            '<office:font-face-decls/>\n'
            '<office:automatic-styles>%s</office:automatic-styles>\n'
            '<office:master-styles>%s</office:master-styles>\n'
            '<office:body><office:spreadsheet><table:table table:name="Labels"%s>%s\n%s\n'
            '</table:table></office:spreadsheet></office:body></office:document>\n'
            % (ns, styles, master_styles, table_attrs, columns, "\n".join(body)))
