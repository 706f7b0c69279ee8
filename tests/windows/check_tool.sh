#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# kavrel.exe as a Windows user runs it, under wine: its version, glyph strings
# of a text and of a batch on standard input (bytes in and out: no "\r\n" added,
# a 0x1A byte is no end of file), SVG and PNG pictures (the PNG read back by
# zxing-cpp and zbar), and a read-only picture left as it was.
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
# PNG pictures (stb_image_write in this build), a linear symbol and a 2D one,
# each read back by zxing-cpp and zbar, with the dpi asked for in pHYs.
"$run" "$tool" code128 A1234-wine --png a.png.test --dpi 600 >/dev/null || fail "--png failed"
"$run" "$tool" qrcode 'Kavrel under wine' --png q.png.test >/dev/null || fail "qrcode --png failed"
mv a.png.test "$work/a.png"
mv q.png.test "$work/q.png"
for pair in "a.png:A1234-wine" "q.png:Kavrel under wine"; do
  file=$work/${pair%%:*} want=${pair#*:}
  got=$(ZXingReader "$file" | sed -n 's/^Text: *"\(.*\)"$/\1/p')
  [[ $got == "$want" ]] || fail "zxing-cpp reads '$got' in ${pair%%:*}, not '$want'"
  got=$(zbarimg -q --raw "$file" 2>/dev/null)
  [[ $got == "$want" ]] || fail "zbar reads '$got' in ${pair%%:*}, not '$want'"
done
# The human-readable line (stb_truetype rasterises it in this build, as
# render_text_stb_test holds against FreeType): the bars still read.
"$run" "$tool" ean13 400638133393 --text --png e.png.test >/dev/null || fail "--png --text failed"
mv e.png.test "$work/e.png"
got=$(ZXingReader "$work/e.png" | sed -n 's/^Text: *"\(.*\)"$/\1/p')
[[ $got == 4006381333931 ]] || fail "zxing-cpp reads '$got' in the EAN-13 with its text"
got=$(zbarimg -q --raw "$work/e.png" 2>/dev/null)
[[ $got == 4006381333931 ]] || fail "zbar reads '$got' in the EAN-13 with its text"
dpi=$(python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read()
i = d.find(b"pHYs")
x, y, unit = struct.unpack(">IIB", d[i + 4:i + 13])
print(round(x * 0.0254) if i > 0 and x == y and unit == 1 else "none")' "$work/a.png")
[[ $dpi == 600 ]] || fail "--png --dpi 600 wrote $dpi dpi"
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
