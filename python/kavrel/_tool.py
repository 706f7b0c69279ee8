# SPDX-License-Identifier: Apache-2.0
"""Pictures and fonts, made by the kavrel tool.

The shared library carries the encoders' C interface only, the same as the
Windows DLL's fixed export table; the pictures (SVG, PNG) and the fonts are
the tool's. Each call here runs the tool once, in a temporary folder of its
own, and hands back the file's bytes: the tool checks the options, refuses
what cannot be drawn and says why, and that reason is the KavrelError's.
"""

import os
import shutil
import subprocess
import tempfile

from ._options import KavrelError

# The commands whose text the tool takes as UTF-8 and turns into Latin-1,
# unless --bytes asks for the bytes as they are.
_LATIN1_COMMANDS = ("code128", "code39")


def _tool_candidates(library_dir):
    env = os.environ.get("KAVREL_TOOL")
    if env:
        yield env
        return
    name = "kavrel.exe" if os.name == "nt" else "kavrel"
    here = os.path.dirname(os.path.abspath(__file__))
    for folder in (here, library_dir):
        if folder:
            yield os.path.join(folder, name)
    found = shutil.which(name)
    if found:
        yield found


def find_tool(library_dir=None):
    """The kavrel tool's path: KAVREL_TOOL, else the tool beside the package
    or the library, else the one on PATH."""
    for path in _tool_candidates(library_dir):
        if os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    raise KavrelError("the kavrel tool, which makes the pictures and fonts, is not found; install the kavrel "
                      "package or set KAVREL_TOOL to its path")


def _arguments(options):
    """Keyword options as the tool's: full_ascii=True is --full-ascii,
    module=4 is --module 4; False and None leave an option out."""
    args = []
    for key, value in options.items():
        if value is None or value is False:
            continue
        flag = "--" + key.replace("_", "-")
        if value is True:
            args.append(flag)
        else:
            args += [flag, str(value)]
    return args


def _text_argument(command, text):
    """The text as the tool's argument, and the options it needs."""
    if isinstance(text, str):
        # The tool takes a str's UTF-8 as its characters (Latin-1 where the
        # symbology takes that, as the named functions send a str).
        raw, extra = text.encode("utf-8"), []
    else:
        raw = bytes(text)
        extra = ["--bytes"] if command in _LATIN1_COMMANDS else []
    if b"\0" in raw:
        raise KavrelError("byte %d of the text is a zero byte, which no argument of the tool can hold"
                          % (raw.index(b"\0") + 1))
    if os.name == "nt":
        # Windows hands a program its arguments as characters.
        return (text if isinstance(text, str) else raw.decode("latin-1")), extra
    return raw, extra


def _run(tool, args, file_name, path):
    """Runs the tool with `args`, its output file `file_name` in a fresh
    folder (or `path`); the file's bytes, or None when written to `path`."""
    with tempfile.TemporaryDirectory(prefix="kavrel-") as folder:
        target = os.fspath(path) if path is not None else os.path.join(folder, file_name)
        run = subprocess.run([tool] + [a.replace("{FILE}", target) if isinstance(a, str) else a for a in args],
                             cwd=folder, stdin=subprocess.DEVNULL, capture_output=True)
        if run.returncode != 0:
            reason = run.stderr.decode("utf-8", "replace").strip() or "exit status %d" % run.returncode
            raise KavrelError(reason)
        if path is not None:
            return None
        with open(target, "rb") as f:
            return f.read()


def picture(kind, tool, symbology, text, path=None, /, **options):
    if not isinstance(symbology, str) or not symbology or symbology.startswith("-"):
        raise KavrelError("the symbology is the tool's command name, such as 'code128' or 'qrcode'")
    raw, extra = _text_argument(symbology, text)
    args = [symbology] + extra + _arguments(options) + ["--" + kind, "{FILE}", "--", raw]
    return _run(tool, args, "symbol." + kind, path)


def font(tool, name, path=None, /, **options):
    if not isinstance(name, str) or not name or name.startswith("-"):
        raise KavrelError("the font is named as the tool names it, such as 'code128' or 'eanupc'")
    args = ["font", name] + _arguments(options) + ["-o", "{FILE}"]
    return _run(tool, args, "font.woff2" if options.get("woff2") else "font.ttf", path)
