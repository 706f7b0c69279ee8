#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs what is missing (every list of scripts/deps/), builds every
# configuration and runs every test: the demo's tool-only build (which needs
# nothing beyond scripts/deps/tool.txt), the release build, the npm package
# built with emscripten and tested under Node and Chromium (after the release
# build, whose fonts and tool it takes), then the same tests under ASan and
# UBSan, then the 32-bit and 64-bit Kavrel.dll cross-built with mingw-w64 and
# tested under wine, then the packages (scripts/package.sh) installed, used and
# removed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
status=0
# The Windows tests run in a wine prefix of their own, made on first use by
# tests/windows/wine-run.sh; every wine call there is bounded by a timeout.
export KAVREL_WINEPREFIX="$PWD/build/wineprefix"
# The README's first command, on its own build without the test dependencies.
echo "== demo"
demo=$(scripts/demo.sh) || status=1
if [[ "${demo:-}" != "*CODE39*" ]]; then
  echo "scripts/demo.sh printed '${demo:-}', not '*CODE39*'" >&2
  status=1
fi
for preset in release wasm asan win32 win64; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" || status=1
done
# The packages, checked as a user meets them: the .deb installed into this
# machine, used and removed again.
echo "== packages"
if scripts/package.sh; then
  bash tests/package/check-deb.sh build/dist build/deb-check build/package/fonts || status=1
  bash tests/package/check-windows-zip.sh build/dist/Kavrel-*-windows.zip build/zip-check build/package/fonts ||
    status=1
else
  status=1
fi
# Let wine's server end with its last program; never wait for ever.
if [[ -d "$KAVREL_WINEPREFIX" ]]; then
  WINEPREFIX="$KAVREL_WINEPREFIX" timeout 60 wineserver -w ||
    WINEPREFIX="$KAVREL_WINEPREFIX" timeout 10 wineserver -k || true
fi
exit $status
