# SPDX-License-Identifier: MIT
# Instrumentation for the hardening builds. Each is meant for a build folder
# of its own, as everything in it is compiled with the flags.
if(TAMBRISK_SANITIZE OR TAMBRISK_BUILD_FUZZERS)
    # Qt is not instrumented, so the vptr check cannot know its classes.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-sanitize=vptr
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(TAMBRISK_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzzers need libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # Coverage guidance from all the code under test; only the fuzzers
    # themselves link libFuzzer's main().
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
