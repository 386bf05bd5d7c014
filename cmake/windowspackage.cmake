# SPDX-License-Identifier: MIT
# `make windows`: the portable folder and its zip, written into the folder
# above the build tree (build-windows/).
set(TAMBRISK_WINDOWS_FOLDER_NAME tambrisk-${PROJECT_VERSION}-windows-x64)
cmake_path(GET PROJECT_BINARY_DIR PARENT_PATH build_parent)
set(TAMBRISK_WINDOWS_OUTPUT_DIR ${build_parent} CACHE PATH "Where the portable folder and its zip go")
add_custom_target(windows_zip
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-bundle.sh $<TARGET_FILE:tambrisk> ${TAMBRISK_WINDOWS_DEPS}
            ${TAMBRISK_WINDOWS_OUTPUT_DIR}/${TAMBRISK_WINDOWS_FOLDER_NAME}
    DEPENDS tambrisk default_cues
    VERBATIM
)
