#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# kavrel.exe as a Windows user runs it, under wine: its version, glyph strings
# of a text and of a batch on standard input (bytes in and out: no "\r\n" added,
# a 0x1A byte is no end of file), an SVG picture, --png refused plainly in a
# build without libpng, and a read-only picture left as it was.
#   check_tool.sh WINE_RUN KAVREL_EXE VERSION
set -euo pipefail
run=$1 exe=$2 version=$3
fail() { echo "kavrel.exe check ($exe): $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$(dirname "$exe")"
tool=$(basename "$exe")

[[ $("$run" "$tool" --version) == "kavrel $version" ]] || fail "--version does not say $version"
"$run" "$tool" code39 CODE39 >"$work/one" || fail "code39 CODE39 failed"
printf '*CODE39*\n' | cmp -s - "$work/one" || fail "code39 CODE39 printed $(od -c "$work/one" | head -n 2)"
printf 'A1\r\nB\0322\nC3' | "$run" "$tool" code39 --full-ascii >"$work/batch" || fail "a batch failed"
printf '*A1*\n*B$Z2*\n*C3*\n' | cmp -s - "$work/batch" || fail "a batch printed $(od -c "$work/batch" | head -n 3)"
"$run" "$tool" code128 A1234 --svg a.svg.test >/dev/null || fail "--svg failed"
mv a.svg.test "$work/a.svg"
head -c 5 "$work/a.svg" | grep -q '^<?xml' || fail "--svg wrote no SVG document"
set +e
"$run" "$tool" code128 A1234 --png a.png.test >"$work/png.out" 2>"$work/png.err"
status=$?
set -e
[[ $status -eq 2 && ! -e a.png.test ]] || fail "--png: exit status $status, want 2 and no file"
grep -q 'not available in this build' "$work/png.err" || fail "--png does not say it is not available: $(cat "$work/png.err")"
# A read-only picture (wine shows a file without write permission as
# read-only) stays as it was: status 3, the file named.
echo old >ro.svg.test
chmod 444 ro.svg.test
set +e
"$run" "$tool" code128 A1234 --svg ro.svg.test >/dev/null 2>"$work/ro.err"
status=$?
set -e
kept=$(cat ro.svg.test)
rm -f ro.svg.test
[[ $status -eq 3 && $kept == old ]] || fail "a read-only picture: exit status $status, want 3 and the file unchanged"
grep -q 'cannot write ro.svg.test' "$work/ro.err" || fail "a read-only picture is not named: $(cat "$work/ro.err")"
echo "kavrel.exe check: $exe runs"
