#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The Windows zip as a Windows user meets it. Unpacked, it holds what
# README-Windows.txt lists (the fonts of this build among them). For each
# bitness, a C program compiled for the MSVC ABI (clang) and linked with
# lld-link against the zip's Kavrel.lib, without any C runtime, references
# every export of the module-definition file, imports each by its plain name,
# and runs under wine beside the zip's Kavrel.dll; the zip's kavrel.exe runs.
# The Calc extension Kavrel.oxt carries the zip's two DLLs, each where the
# add-in looks for the DLL of its bitness, each built for that machine and
# needing no DLL beyond Windows' own.
#
#   check-windows-zip.sh ZIP WORK_DIR [FONT_DIR]
#
# FONT_DIR: the fonts the build made, which the zip must hold byte for byte.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
zip=$1 work=$2 fonts=${3:-}
fail() { echo "windows zip check: $*" >&2; exit 1; }

name=$(basename "$zip")
version=${name#Kavrel-}
version=${version%-windows.zip}
rm -rf "$work"
mkdir -p "$work"
unzip -q "$zip" -d "$work/unpacked"
u=$work/unpacked

for f in README-Windows.txt kavrel.h version.h Kavrel.bas Kavrel.oxt LICENSE.txt LICENSE-fonts.txt; do [[ -f $u/$f ]] || fail "no $f"; done
# The licences, word for word, with Windows line ends.
for pair in LICENSE:LICENSE.txt LICENSE-fonts:LICENSE-fonts.txt; do
  cmp -s <(sed 's/$/\r/' "$root/${pair%%:*}") "$u/${pair##*:}" || fail "${pair##*:} is not the project's ${pair%%:*}"
done
for arch in x86 x64; do
  for f in Kavrel.dll libKavrel.dll.a Kavrel.lib kavrel.exe; do [[ -f $u/$arch/$f ]] || fail "no $arch/$f"; done
done
if [[ -n $fonts ]] && compgen -G "$fonts/*.ttf" >/dev/null; then
  for font in "$fonts"/*.ttf; do
    cmp -s "$font" "$u/fonts/$(basename "$font")" || fail "fonts/$(basename "$font") is not the font of this build"
  done
fi
grep -q "Kavrel $version for Windows" "$u/README-Windows.txt" || fail "README-Windows.txt names another version"

# The Calc extension: what its manifest names is there, it says it runs on
# both Windows bitnesses, and each DLL is the zip's DLL of that bitness.
o=$work/oxt
unzip -q "$u/Kavrel.oxt" -d "$o"
for f in $(sed -n 's/.*manifest:full-path="\([^"]*\)".*/\1/p' "$o/META-INF/manifest.xml") Kavrel.components; do
  [[ -f $o/$f ]] || fail "Kavrel.oxt: its manifest names $f, which it does not hold"
done
grep -q 'uri="kavrel_calc.py"' "$o/Kavrel.components" && [[ -f $o/kavrel_calc.py && -f $o/pythonpath/kavrel_functions.py ]] ||
  fail "Kavrel.oxt does not hold its Python component"
grep -q "<version value=\"$version\"/>" "$o/description.xml" || fail "Kavrel.oxt is not version $version"
platforms=$(sed -n 's/.*<platform value="\([^"]*\)".*/\1/p' "$o/description.xml")
for pair in x86:windows_x86:I386 x64:windows_x86_64:AMD64; do
  IFS=: read -r arch platform machine <<<"$pair"
  dll=$o/lib/$platform/Kavrel.dll
  [[ ,$platforms, == *,$platform,* ]] || fail "Kavrel.oxt's platforms '$platforms' leave out $platform"
  cmp -s "$dll" "$u/$arch/Kavrel.dll" || fail "Kavrel.oxt's lib/$platform/Kavrel.dll is not the zip's $arch\\Kavrel.dll"
  llvm-readobj --file-headers "$dll" | grep -q "Machine: IMAGE_FILE_MACHINE_$machine " ||
    fail "Kavrel.oxt's lib/$platform/Kavrel.dll is not built for $machine"
  # LibreOffice loads it from the extension's folder: it may need only DLLs
  # that every Windows has.
  for needed in $(llvm-readobj --coff-imports "$dll" | sed -n 's/^ *Name: \(.*\.dll\)$/\1/Ip'); do
    [[ ${needed,,} =~ ^(kernel32|oleaut32|msvcrt|user32|advapi32|ucrtbase|api-ms-win-.*)\.dll$ ]] ||
      fail "Kavrel.oxt's lib/$platform/Kavrel.dll needs $needed, which Windows does not have"
  done
done
echo "windows zip check: Kavrel.oxt holds its manifest's files and both DLLs, each for its machine"

# The exports of the module-definition file: each referenced through the header.
exports=$(sed -n 's/^ *\([A-Za-z_][A-Za-z0-9_]*\) *@[0-9][0-9]*$/\1/p' "$root/src/frame/kavrel64.def")
[[ -n $exports ]] || fail "no exports read from kavrel64.def"
{
  echo '#include "kavrel.h"'
  echo 'const void* const kEveryExport[] = {'
  for e in $exports; do echo "    (const void*)&$e,"; done
  echo '};'
  echo 'const unsigned kEveryExportCount = sizeof kEveryExport / sizeof kEveryExport[0];'
} >"$work/exports.c"

for arch in x86 x64; do
  if [[ $arch == x86 ]]; then
    target=i686-pc-windows-msvc machine=i386 link_machine=x86 kill=-k
  else
    target=x86_64-pc-windows-msvc machine=i386:x86-64 link_machine=x64 kill=
  fi
  w=$work/$arch
  mkdir -p "$w"
  # Import libraries of the two system DLLs the program calls.
  for dll in kernel32 oleaut32; do
    if [[ $arch == x86 ]]; then cp "$here/msvc/$dll.def" "$w/$dll.def"; else sed 's/@[0-9]*$//' "$here/msvc/$dll.def" >"$w/$dll.def"; fi
    llvm-dlltool -m "$machine" $kill -d "$w/$dll.def" -l "$w/$dll.lib"
  done
  for c in "$here/lib_caller.c" "$work/exports.c"; do
    clang --target="$target" -nostdlibinc -ffreestanding -fno-stack-protector -O1 -Wall -Werror \
      -Wno-microsoft-cast -I "$here/msvc" -I "$u" -c "$c" -o "$w/$(basename "$c" .c).obj" ||
      fail "$arch: clang does not compile $(basename "$c") against the zip's kavrel.h"
  done
  lld-link /nologo /entry:start /subsystem:console /nodefaultlib /machine:$link_machine \
    /out:"$u/$arch/lib_caller.exe" "$w/lib_caller.obj" "$w/exports.obj" \
    "$u/$arch/Kavrel.lib" "$w/kernel32.lib" "$w/oleaut32.lib" ||
    fail "$arch: lld-link does not link against the zip's Kavrel.lib"
  # Every name imported from Kavrel.dll is a plain export name.
  imported=$(llvm-readobj --coff-imports "$u/$arch/lib_caller.exe" |
    awk '/Name: /{dll=$2} /Symbol: /{if (dll=="Kavrel.dll") print $2}')
  [[ $(wc -w <<<"$imported") -eq $(wc -w <<<"$exports") ]] ||
    fail "$arch: the program imports $(wc -w <<<"$imported") names from Kavrel.dll, not $(wc -w <<<"$exports")"
  for i in $imported; do
    grep -qx "$i" <<<"$exports" || fail "$arch: the program imports '$i', which Kavrel.dll does not export"
  done
  out=$(cd "$u/$arch" && "$root/tests/windows/wine-run.sh" lib_caller.exe) || fail "$arch: the lld-link program failed: $out"
  [[ $out == ok* ]] || fail "$arch: the lld-link program said: $out"
  echo "windows zip check: $arch: the program linked with lld-link against Kavrel.lib runs"
  # README-Windows.txt's MinGW command for this bitness, as written (the
  # cross compiler for gcc, / for \\), builds a program that runs.
  line=$(tr -d '\r' <"$u/README-Windows.txt" | sed -n 's/^ *gcc \(app\.c .*'"$arch"'\\libKavrel\.dll\.a.*\)$/\1/p')
  [[ -n $line ]] || fail "$arch: README-Windows.txt shows no MinGW command"
  gcc=$([[ $arch == x86 ]] && echo i686-w64-mingw32-gcc || echo x86_64-w64-mingw32-gcc)
  cat >"$u/app.c" <<'C'
#include <stdio.h>
#include "kavrel.h"
int main(void) {
  BSTR text = SysAllocStringByteLen("CODE39", 6);
  BSTR glyphs = KV_Code39(text);
  printf("%.*s\n", (int)SysStringByteLen(glyphs), (const char*)glyphs);
  SysFreeString(glyphs);
  SysFreeString(text);
  return 0;
}
C
  (cd "$u" && $gcc ${line//\\//}) || fail "$arch: README-Windows.txt's command '$line' does not build"
  mv "$u/app.exe" "$u/$arch/app.exe"
  out=$(cd "$u/$arch" && "$root/tests/windows/wine-run.sh" app.exe) || fail "$arch: the MinGW program failed: $out"
  [[ $out == "*CODE39*"* ]] || fail "$arch: the MinGW program printed '$out'"
  echo "windows zip check: $arch: README-Windows.txt's MinGW command builds a program that runs"
  bash "$root/tests/windows/check_tool.sh" "$root/tests/windows/wine-run.sh" "$u/$arch/kavrel.exe" "$version"
done
echo "windows zip check: $name holds what it should, and its programs run"
