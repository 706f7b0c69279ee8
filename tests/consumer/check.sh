#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds and runs the consumer project against an installed Kavrel, as another
# project would: once with CMake (find_package(Kavrel CONFIG)) and once with a
# plain compiler command and pkg-config: `pkg-config --cflags --libs kavrel`
# for the C program, `kavrel-render` for the C++ one.
#
#   check.sh --prefix DIR --work DIR [--install BUILD_DIR] [--cc CC] [--cxx CXX]
#            [--flags FLAGS] [--link-flags FLAGS] [--fonts FONT_DIR]
#
# --install first installs the build tree BUILD_DIR into DIR (a fresh one),
# and checks what landed there. Without it, DIR is a prefix Kavrel is already
# installed in (/usr, from the Debian packages). FLAGS are given to every
# compile and link (the sanitizers of the asan build). FONT_DIR holds the fonts
# the build made (if it made any): each must be installed, byte for byte.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix= work= install_from= cc=${CC:-cc} cxx=${CXX:-c++} flags= link_flags= fonts=
while [[ $# -gt 0 ]]; do
  case $1 in
    --prefix) prefix=$2 ;;
    --work) work=$2 ;;
    --install) install_from=$2 ;;
    --cc) cc=$2 ;;
    --cxx) cxx=$2 ;;
    --flags) flags=$2 ;;
    --link-flags) link_flags=$2 ;;
    --fonts) fonts=$2 ;;
    *) echo "check.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
[[ -n $prefix && -n $work ]] || { echo "check.sh: --prefix and --work are needed" >&2; exit 2; }

fail() { echo "consumer check: $*" >&2; exit 1; }

if [[ -n $install_from ]]; then
  rm -rf "$prefix"
  cmake --install "$install_from" --prefix "$prefix" >/dev/null
fi

# What an install holds: the tool, its manual, the shared library with its
# SONAME, the static libraries, the headers, the CMake package, kavrel.pc,
# the VBA module, the docs and the licences.
pc=$(find "$prefix"/lib* -path '*/pkgconfig/kavrel.pc' 2>/dev/null | head -n 1)
[[ -n $pc ]] || fail "no kavrel.pc under $prefix"
libdir=$(dirname "$(dirname "$pc")")
for f in bin/kavrel share/man/man1/kavrel.1.gz include/kavrel/kavrel.h include/kavrel/kavrel.hpp \
  include/kavrel/render.hpp share/kavrel/vba/Kavrel.bas share/doc/kavrel/README.md \
  share/doc/kavrel/docs/tool.md share/doc/kavrel/docs/fonts/code128.png; do
  [[ -e $prefix/$f ]] || fail "$prefix/$f is not installed"
done
# The licences: both files, or (from the Debian packages) the copyright file
# that holds them.
doc=$prefix/share/doc/kavrel
[[ (-e $doc/LICENSE && -e $doc/LICENSE-fonts) || -e $doc/copyright ]] || fail "no licence is installed in $doc"
for f in libkavrel.so libkavrel_core.a libkavrel_render.a cmake/Kavrel/KavrelConfig.cmake \
  cmake/Kavrel/KavrelConfigVersion.cmake cmake/Kavrel/KavrelTargets.cmake; do
  [[ -e $libdir/$f ]] || fail "$libdir/$f is not installed"
done
version=$("$prefix/bin/kavrel" --version) || fail "$prefix/bin/kavrel --version failed"
version=${version#kavrel }
major=${version%%.*}
soname=$(readelf -d "$libdir/libkavrel.so" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[[ $soname == "libkavrel.so.$major" ]] || fail "SONAME '$soname', want libkavrel.so.$major"
[[ -e $libdir/libkavrel.so.$version ]] || fail "no $libdir/libkavrel.so.$version"
gzip -t "$prefix/share/man/man1/kavrel.1.gz" || fail "the manual page is no gzip file"
if [[ -n $fonts ]] && compgen -G "$fonts/*.ttf" >/dev/null; then
  for font in "$fonts"/*.ttf; do
    cmp -s "$font" "$prefix/share/fonts/truetype/kavrel/$(basename "$font")" ||
      fail "$(basename "$font") is not installed in $prefix/share/fonts/truetype/kavrel"
  done
fi
echo "consumer check: Kavrel $version installed under $prefix"

# CMake: find_package(Kavrel 1 CONFIG), the imported targets, nothing else.
rm -rf "$work"
mkdir -p "$work"
cmake -S "$here" -B "$work/cmake" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" -DKAVREL_EXPECTED_PREFIX="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
  >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; fail "the CMake consumer does not configure"; }
cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log" >&2; fail "the CMake consumer does not build"; }
"$work/cmake/consumer_c" || fail "the CMake consumer (C) failed"
"$work/cmake/consumer_cpp" || fail "the CMake consumer (C++) failed"

# pkg-config and a plain compiler command. Only this prefix's kavrel.pc.
export PKG_CONFIG_PATH=$libdir/pkgconfig
pc_version=$(pkg-config --modversion kavrel) || fail "pkg-config does not find kavrel"
[[ $pc_version == "$version" ]] || fail "kavrel.pc says version $pc_version, the tool $version"
# shellcheck disable=SC2046,SC2086  # the flags are lists of words
"$cc" $flags $(pkg-config --cflags kavrel) "$here/consumer.c" -o "$work/consumer_pc" \
  $link_flags $(pkg-config --libs kavrel) || fail "the pkg-config consumer does not build"
LD_LIBRARY_PATH=$libdir "$work/consumer_pc" || fail "the pkg-config consumer failed"
# The C++ API by pkg-config alone: the encoders, the renderer and libpng, with
# the compiler's default standard (the .pc files ask for C++20).
for pc in kavrel-core kavrel-render; do
  [[ $(pkg-config --modversion $pc) == "$version" ]] || fail "$pc.pc is missing or not of version $version"
done
# shellcheck disable=SC2046,SC2086
"$cxx" $flags $(pkg-config --cflags kavrel-render) "$here/consumer.cpp" -o "$work/consumer_cpp_pc" \
  $link_flags $(pkg-config --libs kavrel-render) || fail "the pkg-config C++ consumer does not build"
"$work/consumer_cpp_pc" || fail "the pkg-config C++ consumer failed"
echo "consumer check: the CMake and the pkg-config consumers built and ran against $prefix"
