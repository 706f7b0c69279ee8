#!/usr/bin/env bash
# Installs what is missing, builds the release configuration if needed, and
# prints the glyph string of a sample text (or of the arguments given):
#   scripts/demo.sh                      -> Code 39 of "CODE39"
#   scripts/demo.sh code128 A1234
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [[ ! -x build/release/bin/kavrel ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" >/dev/null
fi
if [[ $# -eq 0 ]]; then set -- code39 CODE39; fi
exec build/release/bin/kavrel "$@"
