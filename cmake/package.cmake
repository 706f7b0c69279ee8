# SPDX-License-Identifier: Apache-2.0
# The Debian packages, made by `cpack -G DEB` in a build configured for the
# prefix /usr (the "package" preset; scripts/package.sh runs it):
#   kavrel         the shared library, the tool and its manual, the fonts, the
#                  VBA module and the docs (the "runtime" component)
#   libkavrel-dev  the headers, the static libraries, the CMake package and
#                  kavrel.pc (the "development" component)
#   python3-kavrel the kavrel Python package over libkavrel (the "python"
#                  component), in Debian's dist-packages
#   libreoffice-kavrel
#                  the Calc add-in unpacked among LibreOffice's bundled
#                  extensions, over the kavrel package's libkavrel (the "calc"
#                  component; libreoffice-common's trigger makes every profile
#                  take it up on its next start)
# dpkg-shlibdeps finds the libraries the binaries load (libc, libstdc++, libgcc,
# libpng); the development package adds libpng-dev, which Kavrel::render's
# users link.
if(WIN32)
  return()
endif()

set(CPACK_PACKAGE_NAME kavrel)
set(CPACK_PACKAGE_VENDOR "The Kavrel authors")
set(CPACK_PACKAGE_CONTACT "Kavrel maintainers <maintainers@kavrel.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/dist)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development python)
if(KAVREL_BUILD_OFFICE)
  list(APPEND CPACK_COMPONENTS_ALL calc)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME kavrel)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
# `kavrel font --woff2` loads Google's woff2 library when it is asked for.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "libwoff1")
# The tool loads FreeType to draw the text of a PNG picture (--png --text):
# not linked, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libfreetype6")
# The shlibs file (packages that link libkavrel.so.1 depend on this version or
# a later one) and the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Both packages share the synopsis; each has its own description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "barcode-font encoder: barcode data to the glyph string of its font")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Kavrel turns the data of a barcode into the string of characters that
draws the barcode when set in the matching barcode font: start and stop
characters, check characters and the glyph of every bar-and-space pattern.
Code 39, Code 128, GS1-128, Interleaved 2 of 5, ITF-14, POSTNET, Codabar,
UPC-A, UPC-E, EAN-13 and EAN-8 with the EAN-2 and EAN-5 add-ons, ISBN and
ISSN.
.
This package holds the kavrel command-line tool (glyph strings, SVG and PNG
pictures of the symbols), the shared library libkavrel with its C
interface, the barcode fonts when they are built, and the VBA module for
office hosts.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkavrel-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "kavrel (= ${PROJECT_VERSION}), libpng-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Kavrel turns the data of a barcode into the string of characters that
draws the barcode when set in the matching barcode font.
.
This package holds the development files: the C and C++ headers, the
static C++ libraries (the encoders, and the renderer of SVG and PNG
pictures), the link name of libkavrel, the CMake package
(find_package(Kavrel) with the targets Kavrel::kavrel, Kavrel::core and
Kavrel::render) and kavrel.pc for pkg-config.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-kavrel)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "kavrel (= ${PROJECT_VERSION}), python3")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Kavrel turns the data of a barcode into the string of characters that
draws the barcode when set in the matching barcode font.
.
This package holds the kavrel Python package: one function per symbology
(kavrel.code128(text), kavrel.code39(text, full_ascii=True), ...) over the
shared library libkavrel through ctypes, bytes in and out or str as
Latin-1, refusals raised as kavrel.KavrelError.")

set(CPACK_DEBIAN_CALC_PACKAGE_NAME libreoffice-kavrel)
set(CPACK_DEBIAN_CALC_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_CALC_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_CALC_PACKAGE_SHLIBDEPS OFF)
# The add-in is a Python UNO component: python3-uno holds LibreOffice's loader
# of those.
set(CPACK_DEBIAN_CALC_PACKAGE_DEPENDS
  "kavrel (= ${PROJECT_VERSION}), libreoffice-calc | libreoffice-calc-nogui, python3-uno")
set(CPACK_DEBIAN_CALC_DESCRIPTION "Kavrel turns the data of a barcode into the string of characters that
draws the barcode when set in the matching barcode font.
.
This package holds the LibreOffice Calc extension: the encoders as
spreadsheet functions (=KV_CODE128(A2), =KV_EAN13(A2), ...), installed among
LibreOffice's bundled extensions, so that every user has them on the next
start of LibreOffice, with no Extension Manager step. The glyph strings are
set in the Kavrel fonts of the kavrel package.")

# Every Debian package carries its copyright file and changelog in
# /usr/share/doc/<package>/.
option(KAVREL_DEBIAN_DOCS "Install the copyright and changelog files of the Debian packages" OFF)
if(KAVREL_DEBIAN_DOCS)
  set(changelog ${PROJECT_BINARY_DIR}/package/debian/changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${changelog} @ONLY)
  add_custom_command(OUTPUT ${changelog}.gz
    COMMAND gzip -9nkf ${changelog}
    DEPENDS ${changelog}
    VERBATIM)
  add_custom_target(kavrel_debian_changelog ALL DEPENDS ${changelog}.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${changelog}.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kavrel COMPONENT runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${changelog}.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libkavrel-dev COMPONENT development)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${changelog}.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/python3-kavrel COMPONENT python)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${changelog}.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libreoffice-kavrel COMPONENT calc EXCLUDE_FROM_ALL)
endif()

include(CPack)
