# SPDX-License-Identifier: MIT
# The programs the build runs while it builds: the icon renderer, the
# Windows icon packer and the cue generator. The native build makes them
# here in assets/; the Windows build imports them from a native build of
# cmake/hosttools, which makes them from this same file.
cmake_path(SET tambrisk_tool_sources NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../assets)
foreach(tool rendericon makeico makecues)
    add_executable(${tool} ${tambrisk_tool_sources}/${tool}.cpp)
    set_target_properties(${tool} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        AUTOMOC OFF
        AUTOUIC OFF
    )
endforeach()
target_link_libraries(rendericon PRIVATE Qt6::Gui Qt6::Svg)
target_link_libraries(makecues PRIVATE PkgConfig::SNDFILE)
