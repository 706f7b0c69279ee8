#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The docs hold together: README.md stays a page of at most 150 lines, and
every relative link of README.md and docs/*.md names a file that exists and,
for a page, a heading it has (as the anchors GitHub-flavoured Markdown makes).

    check_docs.py SOURCE_DIR
"""
import glob
import os
import re
import sys

README_LINES = 150


def anchors(path):
    """The anchors of a page's headings, as Markdown renderers make them."""
    found = set()
    fenced = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("```"):
                fenced = not fenced
            m = None if fenced else re.match(r"#{1,6}\s+(.*)", line)
            if m:
                text = re.sub(r"[^\w\- ]", "", m.group(1).strip().lower())
                found.add(text.replace(" ", "-"))
    return found


def main(root):
    faults = []
    readme = os.path.join(root, "README.md")
    with open(readme, encoding="utf-8") as f:
        lines = f.read().count("\n")
    if lines > README_LINES:
        faults.append("README.md has %d lines, more than %d: put the rest in a page of docs/" % (lines, README_LINES))
    pages = [readme] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    for page in pages:
        with open(page, encoding="utf-8") as f:
            text = f.read()
        for m in re.finditer(r"\]\(([^)\s#]*)(#[^)\s]*)?\)", text):
            target, anchor = m.group(1), m.group(2)
            if re.match(r"[a-z]+:", target):
                continue  # a URL
            path = os.path.normpath(os.path.join(os.path.dirname(page), target)) if target else page
            where = os.path.relpath(page, root)
            if not os.path.exists(path):
                faults.append("%s links to %s, which does not exist" % (where, target))
            elif anchor and path.endswith(".md") and anchor[1:] not in anchors(path):
                faults.append("%s links to %s%s, a heading %s does not have" % (where, target, anchor,
                                                                               os.path.relpath(path, root)))
    for fault in faults:
        print("docs: " + fault, file=sys.stderr)
    if not faults:
        print("docs: README.md has %d lines; the links of %d pages hold" % (lines, len(pages)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
