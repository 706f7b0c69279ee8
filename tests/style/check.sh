#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The house rules every file keeps, checked in every test run:
#   check.sh format  every C and C++ source is as clang-format writes it
#                    (.clang-format), so that no change carries reformatting
#   check.sh spdx    every source file says its licence in an SPDX line
# The files are those git tracks; outside a git checkout (a source tarball)
# there is nothing to compare with, and the check says so and passes.
set -euo pipefail
cd "$(dirname "$0")/../.."
what=${1:?usage: check.sh format|spdx}
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "style check: not a git checkout; nothing checked"
  exit 0
fi
case $what in
  format)
    clang_format=${CLANG_FORMAT:-clang-format}
    mapfile -t files < <(git ls-files -- '*.c' '*.h' '*.cpp' '*.hpp' '*.inc' ':!:third_party/**')
    "$clang_format" --dry-run -Werror "${files[@]}"
    echo "style check: ${#files[@]} files as clang-format writes them"
    ;;
  spdx)
    mapfile -t files < <(git ls-files -- '*.c' '*.h' '*.cpp' '*.hpp' '*.inc' '*.py' '*.sh' '*.cmake' '*.js' '*.mjs' \
      '*.cjs' 'CMakeLists.txt' '*/CMakeLists.txt' ':!:third_party/**')
    missing=()
    for f in "${files[@]}"; do
      head -n 3 "$f" | grep -q 'SPDX-License-Identifier: Apache-2.0' || missing+=("$f")
    done
    if [[ ${#missing[@]} -gt 0 ]]; then
      printf 'style check: no SPDX line in the first three lines of %s\n' "${missing[@]}" >&2
      exit 1
    fi
    echo "style check: ${#files[@]} files carry their SPDX line"
    ;;
  *) echo "check.sh: format or spdx, not $what" >&2; exit 2 ;;
esac
