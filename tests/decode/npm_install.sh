#!/bin/bash
# SPDX-License-Identifier: Apache-2.0
# Installs a decoder from the npm registry into a folder of the build tree,
# from the committed package.json and package-lock.json of its source folder
# (with the .mjs reader there, which must sit beside node_modules to find it).
# Without npm or the registry it says so and leaves no modules: that decoder's
# read-backs then skip with the message.
# Usage: npm_install.sh SOURCE_DIR TARGET_DIR PACKAGE
set -u
src=$1 target=$2 package=$3
mkdir -p "$target"
cp "$src/package.json" "$src/package-lock.json" "$target/"
for reader in "$src"/*.mjs; do
  [ -f "$reader" ] && cp "$reader" "$target/"
done
if [ -f "$target/node_modules/$package/package.json" ] && cmp -s "$src/package-lock.json" "$target/.installed-lock"; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "npm is not installed: the $package read-backs will be skipped" >&2
  exit 0
fi
if (cd "$target" && timeout 240 npm ci --no-audit --no-fund --loglevel=error); then
  cp "$src/package-lock.json" "$target/.installed-lock"
else
  echo "npm could not install $package from the registry: the $package read-backs will be skipped" >&2
  rm -rf "$target/node_modules"
fi
exit 0
