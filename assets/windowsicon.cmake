# SPDX-License-Identifier: MIT
# The executable's icon (the window's sizes and 256 for Explorer's large
# views) and its version resource, both compiled into tambrisk.exe.
set(ico ${CMAKE_CURRENT_BINARY_DIR}/tambrisk.ico)
add_custom_command(
    OUTPUT ${ico}
    COMMAND makeico ${ico} ${rendered_files}
    DEPENDS makeico ${rendered_files}
    COMMENT "Packing the Windows icon"
)
add_custom_target(tambrisk_windows_icon DEPENDS ${ico})

set(TAMBRISK_WINDOWS_ICON ${ico})
configure_file(windows/tambrisk.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tambrisk.rc @ONLY)
set(TAMBRISK_WINDOWS_RC ${CMAKE_CURRENT_BINARY_DIR}/tambrisk.rc PARENT_SCOPE)
set(TAMBRISK_WINDOWS_ICON ${ico} PARENT_SCOPE)
