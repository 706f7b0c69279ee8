#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs a Windows program under wine for the tests: in the test prefix of this
# build tree (made on first use: a win64 prefix runs 32-bit and 64-bit
# programs alike), quiet, with no display, and never for longer than
# KAVREL_WINE_TIMEOUT seconds (default 120).
#   tests/windows/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

export WINEPREFIX=${KAVREL_WINEPREFIX:-$root/build/wineprefix}
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='
unset DISPLAY WAYLAND_DISPLAY

# One prefix for every test: the first caller makes it, the others wait.
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
if ! flock -w 600 9; then
  echo "wine-run: timed out waiting for the wine prefix" >&2
  exit 1
fi
if [[ ! -f "$WINEPREFIX/.kavrel-ready" ]]; then
  rm -rf "$WINEPREFIX"
  timeout 300 wineboot --init >/dev/null 2>&1 || { echo "wine-run: wineboot failed" >&2; exit 1; }
  # The null graphics driver gives real windows without a display, so that a
  # message box is a window the tests can find and close. It must be set
  # before any other wine process starts.
  timeout 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 ||
    { echo "wine-run: cannot select the null graphics driver" >&2; exit 1; }
  timeout 60 wineserver -w || timeout 10 wineserver -k || true
  touch "$WINEPREFIX/.kavrel-ready"
fi
flock -u 9
exec 9>&-

exec timeout -k 10 "${KAVREL_WINE_TIMEOUT:-120}" wine "$@"
