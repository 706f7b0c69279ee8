#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what building and running the tool needs (scripts/deps/tool.txt:
# no test dependencies), builds the tool if needed (the "tool" preset, in
# build/tool) and prints the glyph string of a sample text (or runs the
# arguments given):
#   scripts/demo.sh                      -> Code 39 of "CODE39"
#   scripts/demo.sh code128 A1234
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh tool
if [[ ! -f build/tool/CMakeCache.txt ]]; then
  cmake --preset tool >/dev/null
fi
# Quiet when it works; the compiler's messages when it does not.
if ! log=$(cmake --build --preset tool -j "$(nproc)" 2>&1); then
  printf '%s\n' "$log" >&2
  exit 1
fi
if [[ $# -eq 0 ]]; then set -- code39 CODE39; fi
exec build/tool/bin/kavrel "$@"
