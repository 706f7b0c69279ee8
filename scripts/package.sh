#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Makes the packages into build/dist/:
#   kavrel_<version>_<arch>.deb, libkavrel-dev_<version>_<arch>.deb,
#   python3-kavrel_<version>_all.deb, libreoffice-kavrel_<version>_all.deb
#     (cpack -G DEB from the "package" preset: prefix /usr)
#   Kavrel-<version>.oxt
#     (the Calc extension of the "package" preset, carrying libkavrel.so for
#     Linux x86-64 and the Kavrel.dll of both Windows bitnesses)
#   Kavrel-<version>-windows.zip
#     (the win32 and win64 presets: x86/ and x64/ Kavrel.dll with its MinGW and
#     MSVC import libraries and kavrel.exe; kavrel.h and version.h, Kavrel.bas,
#     Kavrel.oxt, the fonts, README-Windows.txt, the licences LICENSE.txt and
#     LICENSE-fonts.txt)
#   kavrel-<version>.tgz
#     (npm pack of the "wasm" preset's package, whose fonts come from the
#     release build)
# Run by scripts/test.sh, which then checks them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=${KAVREL_JOBS:-$(nproc)}
dist=build/dist
mkdir -p "$dist"

# The Windows builds first: the Calc extension of the Debian build carries
# their DLLs.
echo "== package: Windows builds"
stage=build/package-windows
rm -rf "$stage"
mkdir -p "$stage/zip"
for pair in win32:x86 win64:x64; do
  preset=${pair%%:*} arch=${pair##*:}
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  # binutils' strip writes the time into the PE header: the zip's time, so that
  # the same build gives the same DLL (and the same zip and .oxt).
  SOURCE_DATE_EPOCH=$(date -u -d '2026-12-22 16:16:04 UTC' +%s) \
    cmake --install "build/$preset" --prefix "$stage/$preset" --strip >/dev/null
  mkdir -p "$stage/zip/$arch"
  for f in bin/Kavrel.dll bin/kavrel.exe lib/libKavrel.dll.a lib/Kavrel.lib; do
    [[ -f $stage/$preset/$f ]] || { echo "package: $preset installs no $f" >&2; exit 1; }
    cp "$stage/$preset/$f" "$stage/zip/$arch/"
  done
done

echo "== package: Debian packages and the Calc extension"
cmake --preset package -DKAVREL_OXT_WINDOWS_X86_DLL="$PWD/$stage/win32/bin/Kavrel.dll" \
  -DKAVREL_OXT_WINDOWS_X86_64_DLL="$PWD/$stage/win64/bin/Kavrel.dll" >/dev/null
cmake --build --preset package -j "$jobs"
rm -rf build/package/dist
(cd build/package && cpack -G DEB >/dev/null)
rm -f "$dist"/*.deb "$dist"/*.oxt
cp build/package/dist/*.deb "$dist"/
version=$(build/package/bin/kavrel --version)
version=${version#kavrel }
cp build/package/Kavrel.oxt "$dist/Kavrel-$version.oxt"

echo "== package: Windows zip"
cp include/kavrel/kavrel.h include/kavrel/version.h vba/Kavrel.bas build/package/Kavrel.oxt "$stage/zip/"
# The fonts, as the Linux build makes them (the same bytes for every system).
if compgen -G "build/package/fonts/*.ttf" >/dev/null; then
  mkdir -p "$stage/zip/fonts"
  cp build/package/fonts/*.ttf "$stage/zip/fonts/"
else
  echo "package: this build makes no fonts; the zip holds none" >&2
fi
sed "s/@VERSION@/$version/g" packaging/windows/README-Windows.txt | sed 's/$/\r/' >"$stage/zip/README-Windows.txt"
cp LICENSE "$stage/zip/LICENSE.txt"
cp LICENSE-fonts "$stage/zip/LICENSE-fonts.txt"
# Text files with Windows line ends; one fixed time stamp, so that the same
# inputs give the same zip.
sed -i 's/\r*$/\r/' "$stage/zip/kavrel.h" "$stage/zip/version.h" "$stage/zip/Kavrel.bas" "$stage/zip/LICENSE.txt" "$stage/zip/LICENSE-fonts.txt"
find "$stage/zip" -exec touch -d '2026-12-22 16:16:04 UTC' {} +
zip_name=Kavrel-$version-windows.zip
rm -f "$dist/$zip_name"
(cd "$stage/zip" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | TZ=UTC zip -X -q -@ "../$zip_name")
mv "$stage/$zip_name" "$dist/"

echo "== package: npm"
[[ -d build/release/fonts ]] || { cmake --preset release >/dev/null && cmake --build --preset release -j "$jobs"; }
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$jobs"
rm -f "$dist"/kavrel-*.tgz
npm pack --silent --pack-destination "$dist" build/wasm/npm >/dev/null
ls -l "$dist"
