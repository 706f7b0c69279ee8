#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The licences agree wherever they are written: LICENSE is the Apache License
# 2.0 word for word (as Debian ships it, when this machine has it), and the
# Debian copyright file is DEP-5 with the code under Apache-2.0, the fonts
# under OFL-1.1, and the OFL text of LICENSE-fonts. Given the Calc extension,
# it carries both files as they are.
#
#   licences.sh SOURCE_DIR [KAVREL_OXT]
set -euo pipefail
root=$1 oxt=${2:-}
fail() { echo "licences: $*" >&2; exit 1; }
copyright=$root/packaging/debian/copyright

if [[ -f /usr/share/common-licenses/Apache-2.0 ]]; then
  cmp -s "$root/LICENSE" /usr/share/common-licenses/Apache-2.0 || fail "LICENSE is not the Apache License 2.0"
fi
grep -q '^This Font Software is licensed under the SIL Open Font License, Version 1.1.$' "$root/LICENSE-fonts" ||
  fail "LICENSE-fonts does not say the fonts are under the OFL 1.1"
grep -q '^Copyright [0-9]* The Kavrel Authors$' "$root/LICENSE-fonts" || fail "LICENSE-fonts names no copyright holder"

[[ $(head -1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  fail "the copyright file is not DEP-5"
# The Files paragraphs: pattern and licence, in order (the last match wins).
files=$(awk '/^Files:/ {f = $2} /^License:/ && f != "" {print f, $2; f = ""}' "$copyright" | tr '\n' ';')
[[ $files == "* Apache-2.0;*.ttf OFL-1.1;third_party/gs1/* Apache-2.0;" ]] ||
  fail "the copyright file's Files paragraphs are: $files"
# Every folder of third_party/ has its paragraph.
for dir in "$root"/third_party/*/; do
  [[ -d $dir ]] || continue
  name=third_party/$(basename "$dir")/*
  grep -qxF "Files: $name" "$copyright" || fail "the copyright file has no paragraph for $name"
done
grep -q '/usr/share/common-licenses/Apache-2.0' "$copyright" || fail "the copyright file does not point to Apache-2.0"
# The stand-alone OFL-1.1 paragraph, its lines unindented, is LICENSE-fonts from its title on.
ofl=$(awk '/^License: OFL-1.1$/ {on = 1; next} !/^ / {on = 0} on' "$copyright" |
  sed -e 's/^ //' -e 's/^\.$//')
text=$(sed -n '/^-\{10,\}$/,$p' "$root/LICENSE-fonts")
[[ -n $ofl && $ofl == "$text" ]] || fail "the OFL-1.1 text of the copyright file is not that of LICENSE-fonts"
if [[ -n $oxt ]]; then
  for f in LICENSE LICENSE-fonts; do
    cmp -s <(unzip -p "$oxt" "$f") "$root/$f" || fail "$(basename "$oxt") does not carry $f"
  done
fi
echo "licences: LICENSE, LICENSE-fonts and the Debian copyright file agree${oxt:+, and the Calc extension carries both}"
