# SPDX-License-Identifier: MIT
# Cross toolchain for 64-bit Windows: MinGW-w64 with the posix thread model,
# which Qt needs for std::thread and friends. TAMBRISK_WINDOWS_DEPS names the
# prefix holding the cross-built Qt, SDL2, libsndfile and codecs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

# try_compile re-reads this file in a scratch project; hand the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAMBRISK_WINDOWS_DEPS)
if(NOT TAMBRISK_WINDOWS_DEPS AND DEFINED ENV{TAMBRISK_WINDOWS_DEPS})
    set(TAMBRISK_WINDOWS_DEPS $ENV{TAMBRISK_WINDOWS_DEPS})
endif()

# Libraries, headers and packages only from the sysroot and the prefix;
# programs (moc, rcc, the host helpers) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet} ${TAMBRISK_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the prefix's .pc files, never the host's.
if(TAMBRISK_WINDOWS_DEPS)
    set(ENV{PKG_CONFIG_LIBDIR} ${TAMBRISK_WINDOWS_DEPS}/lib/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} "")
endif()
