#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages listed in scripts/deps/*.txt that are missing:
# those of every list, or of the lists named (scripts/setup.sh tool installs
# scripts/deps/tool.txt alone). As root it runs apt-get; otherwise it prints
# the apt-get line to run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=()
if [[ $# -eq 0 ]]; then
  lists=("$here"/deps/*.txt)
else
  for name in "$@"; do
    if [[ ! -f "$here/deps/$name.txt" ]]; then
      echo "kavrel: no list scripts/deps/$name.txt" >&2
      exit 2
    fi
    lists+=("$here/deps/$name.txt")
  done
fi

wanted=()
for list in "${lists[@]}"; do
  while read -r pkg alt _; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    # "command:NAME": the package is there when the command NAME is.
    [[ "${alt:-}" == command:* ]] && command -v "${alt#command:}" >/dev/null && continue
    wanted+=("$pkg")
  done <"$list"
done

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# Some packages come from other architectures (wine32 is i386).
need_i386=no
for pkg in "${missing[@]}"; do [[ "$pkg" == *:i386 ]] && need_i386=yes; done

if [[ $(id -u) -ne 0 ]]; then
  echo "kavrel: missing packages; run as root:" >&2
  [[ $need_i386 == yes ]] && echo "  dpkg --add-architecture i386" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "kavrel: installing ${missing[*]}" >&2
if [[ $need_i386 == yes ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update -qq
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
