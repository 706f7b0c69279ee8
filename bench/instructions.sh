#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Instructions per call of every benchmark row under callgrind: the export,
# zint's ZBarcode_Encode on the same texts and the floor (a result BSTR of the
# same length allocated and freed), with the export's ratio to both. Counts
# everything that runs inside the measured function, the allocator included.
#
#   bench/instructions.sh [BUILD_DIR] [REPEATS]    default build/release, 40
set -euo pipefail
build=${1:-build/release}
repeats=${2:-40}
driver=$build/bin/bench_instructions
[[ -x $driver ]] || { echo "instructions: build $driver first (the release preset builds it)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "instructions: valgrind is needed" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions per call of one function while the driver runs KIND on ROW.
per_call() {
  local kind=$1 row=$2 fn=$3 calls total
  calls=$(valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect="$fn" \
            "$driver" "$kind" "$row" "$repeats" 2>/dev/null)
  total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out/cg")
  echo $(( (total + calls / 2) / calls ))
}

printf '| row | Kavrel | zint | floor | Kavrel / floor | zint / Kavrel |\n|---|---|---|---|---|---|\n'
"$driver" --list | while read -r row has_zint; do
  fn=${row%%/*}
  k=$(per_call kavrel "$row" "$fn")
  f=$(per_call floor "$row" FloorCall)
  if [[ $has_zint == 1 ]]; then
    z=$(per_call zint "$row" ZBarcode_Encode)
    zr=$(awk -v a="$z" -v b="$k" 'BEGIN { printf "%.1f", a / b }')
  else
    z=-; zr=-
  fi
  printf '| %s | %s | %s | %s | %s | %s |\n' "$row" "$k" "$z" "$f" \
    "$(awk -v a="$k" -v b="$f" 'BEGIN { printf "%.1f", a / b }')" "$zr"
done
