# SPDX-License-Identifier: MIT
# The executable's icon (the window's sizes and 256 for Explorer's large
# views) and its version resource, both compiled into tambrisk.exe.
set(ico_pngs ${icon_files} ${icon_dir}/tambrisk-256.png)
add_custom_command(
    OUTPUT ${icon_dir}/tambrisk-256.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:rendericon> ${CMAKE_CURRENT_SOURCE_DIR}/tambrisk.svg ${icon_dir} 256
    DEPENDS rendericon tambrisk.svg
    COMMENT "Rendering the 256-pixel icon"
)
set(ico ${CMAKE_CURRENT_BINARY_DIR}/tambrisk.ico)
add_custom_command(
    OUTPUT ${ico}
    COMMAND makeico ${ico} ${ico_pngs}
    DEPENDS makeico ${ico_pngs}
    COMMENT "Packing the Windows icon"
)
add_custom_target(tambrisk_windows_icon DEPENDS ${ico})

set(TAMBRISK_WINDOWS_ICON ${ico})
configure_file(windows/tambrisk.rc.in ${CMAKE_CURRENT_BINARY_DIR}/tambrisk.rc @ONLY)
set(TAMBRISK_WINDOWS_RC ${CMAKE_CURRENT_BINARY_DIR}/tambrisk.rc PARENT_SCOPE)
set(TAMBRISK_WINDOWS_ICON ${ico} PARENT_SCOPE)
