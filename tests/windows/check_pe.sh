#!/usr/bin/env bash
# Reads a Kavrel.dll with objdump -p and checks its export and import tables:
# exactly the plain names at their ordinals, the module name
# Kavrel.dll, and imports of system DLLs only.
#   check_pe.sh OBJDUMP Kavrel.dll
set -euo pipefail
objdump=$1 dll=$2

expected="1 KV_STest
2 KV_Code39
3 KV_OCode39
4 KV_Inter25
5 KV_OInter25
6 KV_PostNet
7 KV_Code128
8 KV_Codabar
9 KV_UPCA
10 KV_UPCE
11 KV_EAN13
12 KV_EAN8
13 KV_C128test
14 KV_SCode39
15 KavrelSquareRoot
16 KV_ITest
17 KV_Test
18 KV_GS1128
19 KV_GS1128Text
20 KV_ITF14
21 KV_EAN2
22 KV_EAN5
23 KV_ISBN
24 KV_DataMatrix
25 KV_GS1DataMatrix"
# The export address table runs to the last ordinal; unused ones stay empty.
last=25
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
