#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Line coverage per folder of src/ over a ctest run of the coverage build
# (gcc --coverage, read by gcovr). No threshold: it shows where the tests do
# not reach. The tool's own runs count too (the tests start it through the
# shell, and each run adds its counts at exit).
#
#   scripts/coverage.sh            # every test of the coverage build
#   scripts/coverage.sh -R Cli     # what ctest selects (any ctest arguments)
#
# Prints one line per folder (lines run, lines, percent) and the total; the
# per-file table goes to build/coverage/coverage.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KAVREL_JOBS:-$(nproc)}
build=build/coverage

cmake --preset coverage >/dev/null
cmake --build --preset coverage -j "$jobs"
# Counts of an earlier run would add to this one's.
find "$build" -name '*.gcda' -delete
ctest --preset coverage -j "$jobs" "$@" || echo "coverage: some tests failed; the figures are of the run as it went" >&2

# The counts are looked for in the build alone (the tree holds a wine prefix
# whose drive Z: is the whole file system).
gcovr --root . --object-directory "$build" --exclude-directories '.*/CMakeFiles/[0-9].*' --filter 'src/' --filter 'include/' \
  --txt "$build/coverage.txt" --json-summary "$build/coverage.json" "$build"
python3 - "$build/coverage.json" <<'PY'
import collections, json, os, sys
files = json.load(open(sys.argv[1]))["files"]
folders = collections.defaultdict(lambda: [0, 0])
for f in files:
    folder = os.path.dirname(f["filename"]) + "/"
    folders[folder][0] += f["line_covered"]
    folders[folder][1] += f["line_total"]
def row(name, run, total):
    print(f"{name:<22} {run:>7} / {total:<7} {100.0 * run / total if total else 0:6.1f} %")
print(f"{'folder':<22} {'lines run':>17}")
for name in sorted(folders):
    row(name, *folders[name])
row("total", sum(v[0] for v in folders.values()), sum(v[1] for v in folders.values()))
PY
