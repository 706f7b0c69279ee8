#!/bin/bash
# SPDX-License-Identifier: Apache-2.0
# Installs zxing-wasm from the npm registry into a folder of the build tree,
# from the committed package.json and package-lock.json (the WebAssembly file
# comes in the package: nothing is fetched when it reads). Without npm or the
# registry it says so and leaves no modules: its read-backs then skip.
# Usage: install.sh SOURCE_DIR TARGET_DIR
set -u
src=$1 target=$2
mkdir -p "$target"
cp "$src/package.json" "$src/package-lock.json" "$src/read.mjs" "$target/"
if [ -f "$target/node_modules/zxing-wasm/package.json" ] && cmp -s "$src/package-lock.json" "$target/.installed-lock"; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "npm is not installed: the zxing-wasm read-backs will be skipped" >&2
  exit 0
fi
if (cd "$target" && timeout 240 npm ci --no-audit --no-fund --loglevel=error); then
  cp "$src/package-lock.json" "$target/.installed-lock"
else
  echo "npm could not install zxing-wasm from the registry: the zxing-wasm read-backs will be skipped" >&2
  rm -rf "$target/node_modules"
fi
exit 0
