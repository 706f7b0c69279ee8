#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The Debian packages as a user meets them: lintian finds no error in them;
# `apt-get install ./*.deb` installs them; the tool runs from /usr/bin; the
# consumer project builds against /usr with CMake and with pkg-config; Calc,
# on a fresh profile, computes the functions of libreoffice-kavrel with no
# Extension Manager step; `dpkg --purge` removes them and leaves nothing
# behind, and the same profile no longer has the functions.
#
#   check-deb.sh DIST_DIR WORK_DIR [FONT_DIR]
#
# FONT_DIR: the fonts the package build made, which the package must install.
#
# Installing needs root (CI runs as root); without it only lintian runs. The
# packages go into the machine's own /usr, so one check at a time holds a
# lock for the whole install-use-remove round.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$1 work=$2 fonts=${3:-}
fail() { echo "deb check: $*" >&2; exit 1; }
mkdir -p "$work"

debs=("$dist"/kavrel_*.deb "$dist"/libkavrel-dev_*.deb "$dist"/python3-kavrel_*.deb "$dist"/libreoffice-kavrel_*.deb)
for deb in "${debs[@]}"; do [[ -f $deb ]] || fail "no $deb"; done
packages="libreoffice-kavrel python3-kavrel libkavrel-dev kavrel"

# The Calc extension loads the kavrel package's library: it carries no copy.
calc_deb=${debs[3]}
if dpkg-deb -c "$calc_deb" | grep -E '\.(so|dll)(\.[0-9]+)*$'; then fail "libreoffice-kavrel carries a library"; fi
[[ $(dpkg-deb -f "$calc_deb" Depends) == *"kavrel (= $(dpkg-deb -f "$calc_deb" Version))"* ]] ||
  fail "libreoffice-kavrel does not depend on kavrel of its own version"

# Each package carries the project's copyright file (the licences: Apache-2.0
# for the code, OFL-1.1 for the fonts) where Debian looks for it.
for deb in "${debs[@]}"; do
  pkg=$(dpkg-deb -f "$deb" Package)
  dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/doc/$pkg/copyright" >"$work/copyright.$pkg" ||
    fail "$pkg has no /usr/share/doc/$pkg/copyright"
  cmp -s "$work/copyright.$pkg" "$here/../../packaging/debian/copyright" ||
    fail "the copyright file of $pkg is not packaging/debian/copyright"
done

echo "deb check: lintian"
lintian --fail-on error --tag-display-limit 0 "${debs[@]}" || fail "lintian reports errors"

if [[ $(id -u) -ne 0 ]]; then
  echo "deb check: not root, so the packages are not installed (run as root to check them installed)"
  exit 0
fi

version=$(dpkg-deb -f "${debs[0]}" Version)

# dpkg has no lock timeout of its own: wait while another package manager runs.
dpkg_waiting() {
  local deadline=$((SECONDS + 900)) log
  log=$(mktemp)
  until dpkg "$@" >"$log" 2>&1; do
    if ! grep -q 'lock' "$log" || ((SECONDS > deadline)); then
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    sleep 5
  done
  rm -f "$log"
}

mkdir -p /run/lock
exec 9>/run/lock/kavrel-deb-check.lock
flock -w 1800 9 || fail "another Kavrel package check holds the lock"

remove() { dpkg_waiting --purge $packages || true; }
trap remove EXIT

# As the README says: apt-get, which also checks that what they depend on is
# there (nothing is fetched: the machine has it, and recommendations are left
# out).
echo "deb check: apt-get install"
absolute=()
for deb in "${debs[@]}"; do absolute+=("$(realpath "$deb")"); done
apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${absolute[@]}" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install failed"; }

[[ $(/usr/bin/kavrel --version) == "kavrel $version" ]] || fail "/usr/bin/kavrel --version does not say $version"
[[ $(/usr/bin/kavrel code39 CODE39) == "*CODE39*" ]] || fail "/usr/bin/kavrel code39 CODE39"
bash "$here/../consumer/check.sh" --prefix /usr --work "$work/consumer" --fonts "$fonts" ||
  fail "the consumer does not build against /usr"
# The Python package as a user meets it: the system's python3, from any folder.
echo "deb check: pytest over python3-kavrel"
(cd "$work" && env -u PYTHONPATH PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m pytest -q -p no:cacheprovider \
  "$here/../python") || fail "pytest fails over the installed python3-kavrel"
(cd "$work" && /usr/bin/python3 -B -c 'import kavrel, sys; sys.exit(kavrel.code39("CODE39") != "*CODE39*")') ||
  fail "python3 -c 'import kavrel' does not encode Code 39"
# Installed fonts are the system's fonts: fontconfig lists them at once.
if [[ -n $fonts ]] && compgen -G "$fonts/*.ttf" >/dev/null && command -v fc-list >/dev/null; then
  fc-list : family | grep -q '^Kavrel Code 128' || fail "fontconfig does not list the installed Kavrel fonts"
  fc-list : family | grep -q '^Kavrel EAN UPC Text' || fail "fontconfig does not list the installed text fonts"
fi

# Calc as a user meets it after the install: a fresh profile, no unopkg. Every
# function of the Calc tests' table agrees with /usr/bin/kavrel (and, where
# the tool has no command, with the installed library's export).
echo "deb check: Calc on a fresh profile"
library=$(dpkg -L kavrel | grep '/libkavrel\.so\.[0-9]*$' | head -1)
[[ -n $library ]] || fail "the kavrel package installs no libkavrel.so.N"
calc=$work/calc
rm -rf "$calc"
env -u LD_LIBRARY_PATH -u PYTHONPATH /usr/bin/python3 -B "$here/../calc/calc_test.py" formulas --work "$calc" \
  --machine-extensions --kavrel /usr/bin/kavrel --library "$library" || fail "Calc does not compute the functions of libreoffice-kavrel"

echo "deb check: dpkg --purge"
trap - EXIT
dpkg_waiting --purge $packages || fail "dpkg --purge failed"
for f in /usr/lib/python3/dist-packages/kavrel /usr/bin/kavrel /usr/include/kavrel /usr/share/doc/kavrel /usr/share/kavrel \
  /usr/lib/libreoffice/share/extensions/kavrel; do
  [[ ! -e $f ]] || fail "$f is left after removing the packages"
done
env -u LD_LIBRARY_PATH -u PYTHONPATH /usr/bin/python3 -B "$here/../calc/calc_test.py" absent --work "$calc" --machine-extensions ||
  fail "the profile still has the functions after libreoffice-kavrel is purged"
if compgen -G "/usr/lib/*/libkavrel*" >/dev/null; then fail "libkavrel is left after removing the packages"; fi
echo "deb check: Kavrel $version installed, used and removed"
