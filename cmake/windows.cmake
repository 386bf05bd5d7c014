# SPDX-License-Identifier: MIT
# The Windows build, cross-compiled with cmake/mingw-w64-x86_64.cmake against
# the libraries scripts/windows-deps.sh builds. Qt there has no Svg and no
# D-Bus: the icon is rendered by host tools, and keeping awake needs no bus.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Test)
qt_standard_project_setup()

# The icon renderer, icon packer and cue generator run during the build, so
# they come from a native build of their own (TAMBRISK_HOST_TOOLS: its
# folder), made from cmake/hosttools.cmake as the native build's are.
set(TAMBRISK_HOST_TOOLS "" CACHE PATH "Folder of the native build of the host tools")
if(NOT EXISTS ${TAMBRISK_HOST_TOOLS}/hosttools-targets.cmake)
    message(FATAL_ERROR "TAMBRISK_HOST_TOOLS must name a build of cmake/hosttools")
endif()
include(${TAMBRISK_HOST_TOOLS}/hosttools-targets.cmake)

find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET GLOBAL sndfile)
# SDL's own package, not its .pc file: that one links SDL2main, which would
# take over the program's entry point from Qt's.
find_package(SDL2 2.26 REQUIRED CONFIG)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_GLOBAL TRUE)
add_library(PkgConfig::SDL2 ALIAS SDL2::SDL2)
