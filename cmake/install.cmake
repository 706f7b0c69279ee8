# SPDX-License-Identifier: Apache-2.0
# What `cmake --install` puts where (the GNU directories), the CMake package
# that find_package(Kavrel CONFIG) reads, and the pkg-config file.
#
# Components: "runtime" is what a user of the tool or the shared library needs
# (the library, the tool, its manual, the fonts, the VBA module, the docs);
# "development" is what a program built against Kavrel needs besides (the
# headers, the static libraries, the link name of the shared library, the CMake
# package and kavrel.pc). The Debian packages are made one per component.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KAVREL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kavrel)

# Installed as Kavrel::kavrel (the C interface), Kavrel::core, Kavrel::render;
# the same names work inside this build.
set_target_properties(kavrel PROPERTIES EXPORT_NAME kavrel)
set_target_properties(kavrel_core PROPERTIES EXPORT_NAME core)
add_library(Kavrel::kavrel ALIAS kavrel)
add_library(Kavrel::core ALIAS kavrel_core)
set(kavrel_exported kavrel kavrel_core)
# The OCR-B outlines the renderer draws its text with: a static library the
# static renderer needs at link time, installed beside it.
set_target_properties(kavrel_text PROPERTIES EXPORT_NAME text)
list(APPEND kavrel_exported kavrel_text)
if(TARGET kavrel_render)
  set_target_properties(kavrel_render PROPERTIES EXPORT_NAME render)
  add_library(Kavrel::render ALIAS kavrel_render)
  list(APPEND kavrel_exported kavrel_render)
endif()

install(TARGETS ${kavrel_exported} EXPORT KavrelTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
    # A shared library is read, not run.
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/kavrel
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

if(WIN32)
  # Beside the MinGW import library (libKavrel.dll.a), one for MSVC's link and
  # lld-link: Kavrel.lib, made by llvm-dlltool from the module-definition file.
  # On 32-bit it maps the decorated __stdcall symbols that callers of the
  # header reference (_KV_Code39@4) to the plain exports (KV_Code39).
  find_program(KAVREL_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-16 llvm-dlltool-15 llvm-dlltool-14)
  if(KAVREL_LLVM_DLLTOOL)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(dlltool_args -m i386 -k -d ${PROJECT_SOURCE_DIR}/src/frame/kavrel32.def)
      set(def ${PROJECT_SOURCE_DIR}/src/frame/kavrel32.def)
    else()
      set(dlltool_args -m i386:x86-64 -d ${PROJECT_SOURCE_DIR}/src/frame/kavrel64.def)
      set(def ${PROJECT_SOURCE_DIR}/src/frame/kavrel64.def)
    endif()
    set(msvc_lib ${PROJECT_BINARY_DIR}/msvc/Kavrel.lib)
    add_custom_command(OUTPUT ${msvc_lib}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/msvc
      COMMAND ${KAVREL_LLVM_DLLTOOL} ${dlltool_args} -l ${msvc_lib}
      DEPENDS ${def}
      VERBATIM)
    add_custom_target(kavrel_msvc_import_lib ALL DEPENDS ${msvc_lib})
    install(FILES ${msvc_lib} DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  else()
    message(STATUS "llvm-dlltool not found: no MSVC import library Kavrel.lib")
  endif()
endif()

if(TARGET kavrel_cli)
  install(TARGETS kavrel_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
  if(NOT WIN32)
    # The manual page, compressed as Debian ships manuals (no name, no time
    # in the gzip header, so the same bytes every build).
    set(man_gz ${CMAKE_CURRENT_BINARY_DIR}/man/kavrel.1.gz)
    add_custom_command(OUTPUT ${man_gz}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/kavrel.1 ${CMAKE_CURRENT_BINARY_DIR}/man/kavrel.1
      COMMAND gzip -9nf ${CMAKE_CURRENT_BINARY_DIR}/man/kavrel.1
      DEPENDS ${PROJECT_SOURCE_DIR}/docs/kavrel.1
      VERBATIM)
    add_custom_target(kavrel_man ALL DEPENDS ${man_gz})
    install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)
  endif()
endif()

# The fonts, when this build makes them (into <build>/fonts).
install(DIRECTORY ${PROJECT_BINARY_DIR}/fonts/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/fonts/truetype/kavrel COMPONENT runtime
  OPTIONAL FILES_MATCHING PATTERN "*.ttf")

install(FILES ${PROJECT_SOURCE_DIR}/vba/Kavrel.bas
  DESTINATION ${CMAKE_INSTALL_DATADIR}/kavrel/vba COMPONENT runtime)
# The Python package, where Debian's python3 finds it (python3-kavrel).
if(NOT WIN32)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/kavrel
    DESTINATION lib/python3/dist-packages COMPONENT python
    FILES_MATCHING PATTERN "*.py" PATTERN "__pycache__" EXCLUDE)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
# The pages the README links to, with their pictures.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT runtime
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
# The licences: Apache-2.0 for the code, OFL-1.1 for the fonts. The Debian
# packages carry them in their copyright file instead, as Debian wants all
# licence texts there (cmake/package.cmake).
if(NOT KAVREL_DEBIAN_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/LICENSE-fonts
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
endif()

# find_package(Kavrel CONFIG): the targets, their dependencies, the version.
install(EXPORT KavrelTargets NAMESPACE Kavrel::
  DESTINATION ${KAVREL_INSTALL_CMAKEDIR} COMPONENT development)
if(TARGET kavrel_render AND KAVREL_PNG AND KAVREL_PNG_WRITER STREQUAL "libpng")
  set(KAVREL_CONFIG_NEEDS_PNG ON)
else()
  set(KAVREL_CONFIG_NEEDS_PNG OFF)
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KavrelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/KavrelConfig.cmake
  INSTALL_DESTINATION ${KAVREL_INSTALL_CMAKEDIR})
# Any 1.x satisfies find_package(Kavrel 1.y): the major version is the ABI.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/KavrelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/KavrelConfig.cmake
  ${PROJECT_BINARY_DIR}/package/KavrelConfigVersion.cmake
  DESTINATION ${KAVREL_INSTALL_CMAKEDIR} COMPONENT development)

# The pkg-config files: kavrel.pc (the C interface, libkavrel.so),
# kavrel-core.pc (the C++ encoders) and kavrel-render.pc (the encoders and the
# pictures, with libpng where the renderer writes PNG). Each names the prefix
# it is installed under, which is known only when installing (`cmake --install
# --prefix`, or the packages' /usr): the version and directories are filled in
# now, the prefix then.
set(KAVREL_PC_PREFIX "@KAVREL_PC_PREFIX@")
set(kavrel_pc_files kavrel kavrel-core)
if(TARGET kavrel_render)
  list(APPEND kavrel_pc_files kavrel-render)
  set(KAVREL_PC_RENDER_REQUIRES "")
  if(KAVREL_PNG AND KAVREL_PNG_WRITER STREQUAL "libpng")
    set(KAVREL_PC_RENDER_REQUIRES ", libpng")
  endif()
endif()
foreach(pc ${kavrel_pc_files})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/package/${pc}.pc.in @ONLY)
  install(CODE "
    set(KAVREL_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PROJECT_BINARY_DIR}/package/${pc}.pc.in\" \"${PROJECT_BINARY_DIR}/package/pc/${pc}.pc\" @ONLY)
    file(INSTALL \"${PROJECT_BINARY_DIR}/package/pc/${pc}.pc\"
      DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
  " COMPONENT development)
endforeach()
