# SPDX-License-Identifier: MIT
# The executable's icon (the window's sizes and 256 for Explorer's large
# views) and its version resource: a library of the one compiled resource,
# which the program links.
set(ico ${CMAKE_CURRENT_BINARY_DIR}/tambrisk.ico)
add_custom_command(
    OUTPUT ${ico}
    COMMAND makeico ${ico} ${rendered_files}
    DEPENDS makeico ${rendered_files}
    COMMENT "Packing the Windows icon"
)
add_custom_target(tambrisk_windows_icon DEPENDS ${ico})

set(TAMBRISK_WINDOWS_ICON ${ico})
set(rc ${CMAKE_CURRENT_BINARY_DIR}/tambrisk.rc)
configure_file(windows/tambrisk.rc.in ${rc} @ONLY)
add_library(tambrisk_windows_resources OBJECT ${rc})
# Nothing in it for Qt's code generators.
set_target_properties(tambrisk_windows_resources PROPERTIES AUTOMOC OFF AUTOUIC OFF)
set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
add_dependencies(tambrisk_windows_resources tambrisk_windows_icon)
