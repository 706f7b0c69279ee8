#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Packs the Calc extension: the staged files into a zip, in the order given,
each with one fixed time and a plain mode (no owner, no access times), so that
the same files give the same bytes; the Windows zip carries the result.

  pack.py OXT STAGE_DIR FILE...
"""

import os
import stat
import sys
import zipfile

# The time of every entry: that of the Windows zip's entries.
FIXED_TIME = (2026, 12, 22, 16, 16, 4)


def main(oxt, stage, names):
    partial = oxt + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as z:
        for name in names:
            with open(os.path.join(stage, name), "rb") as f:
                data = f.read()
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            executable = os.stat(os.path.join(stage, name)).st_mode & stat.S_IXUSR
            info.external_attr = (stat.S_IFREG | (0o755 if executable else 0o644)) << 16
            info.create_system = 3  # Unix, so that the mode is read
            z.writestr(info, data)
    os.replace(partial, oxt)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
