#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Reads a Kavrel.dll with objdump -p and checks its export and import tables:
# exactly the plain names at their ordinals, the module name
# Kavrel.dll, and imports of system DLLs only.
#   check_pe.sh OBJDUMP Kavrel.dll kavrel64.def
set -euo pipefail
objdump=$1 dll=$2 def=$3

# The plain names at their ordinals, as the 64-bit module-definition file
# (written from the descriptors) lists them.
expected=$(sed -n 's/^ *\([A-Za-z_][A-Za-z0-9_]*\) *@\([0-9][0-9]*\)$/\2 \1/p' "$def" | sort -n)
[[ -n "$expected" ]] || { echo "FAIL: no exports read from $def"; exit 1; }
# The export address table runs to the last ordinal.
last=$(tail -1 <<<"$expected" | cut -d' ' -f1)
allowed='^(KERNEL32|USER32|OLEAUT32|msvcrt)\.dll$'

dump=$("$objdump" -p "$dll")
status=0
fail() { echo "FAIL $dll: $*"; status=1; }

base=$(sed -n 's/^Export Address Table -- Ordinal Base \([0-9]*\).*/\1/p' <<<"$dump")
[[ -n "$base" ]] || fail "no export table"
# The name table lists "[index] name", the index counted from the ordinal base.
exports=$(awk -v base="${base:-1}" '
  /^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
  on && /^[ \t]*$/ { on = 0 }
  on { gsub(/[][]/, " "); print $1 + base, $2 }' <<<"$dump" | sort -n)
[[ "$exports" == "$expected" ]] || fail "export names and ordinals differ:
$(diff <(echo "$expected") <(echo "$exports") || true)"
count=$(sed -n 's/^[ \t]*Export Address Table[ \t]*\([0-9a-fA-F]\{8\}\)$/\1/p' <<<"$dump" | head -1)
[[ $((16#${count:-0})) -eq $last ]] || fail "the export address table has $((16#${count:-0})) entries, not $last"

name=$(sed -n 's/^Name[ \t]*[0-9a-fA-F]* \(.*\)$/\1/p' <<<"$dump" | head -1)
[[ "$name" == "Kavrel.dll" ]] || fail "the export directory names the module '$name'"

imports=$(sed -n 's/^[ \t]*DLL Name: //p' <<<"$dump")
[[ -n "$imports" ]] || fail "no import table"
while read -r imported; do
  [[ -z "$imported" || "$imported" =~ $allowed ]] || fail "imports $imported, not a system DLL"
done <<<"$imports"

[[ $status -eq 0 ]] && echo "$dll: $(wc -l <<<"$expected") exports at their ordinals; imports $(echo $imports)"
exit $status
