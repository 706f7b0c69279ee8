#!/usr/bin/env bash
# Makes the packages into build/dist/:
#   kavrel_<version>_<arch>.deb, libkavrel-dev_<version>_<arch>.deb
#     (cpack -G DEB from the "package" preset: prefix /usr)
# Run by scripts/test.sh, which then installs and checks them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=${KAVREL_JOBS:-$(nproc)}
dist=build/dist
mkdir -p "$dist"

echo "== package: Debian packages"
cmake --preset package >/dev/null
cmake --build --preset package -j "$jobs"
rm -rf build/package/dist
(cd build/package && cpack -G DEB >/dev/null)
rm -f "$dist"/*.deb
cp build/package/dist/*.deb "$dist"/
ls -l "$dist"
