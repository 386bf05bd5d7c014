# SPDX-License-Identifier: MIT
# The default cue sounds, synthesised at build time and put beside the
# program, which looks for them in its own folder.
set(tambrisk_cue_files ${PROJECT_BINARY_DIR}/1.wav ${PROJECT_BINARY_DIR}/2.wav ${PROJECT_BINARY_DIR}/3.wav)
add_custom_command(
    OUTPUT ${tambrisk_cue_files}
    COMMAND makecues ${PROJECT_BINARY_DIR}
    DEPENDS makecues
    COMMENT "Synthesising the default cue sounds"
)
add_custom_target(default_cues ALL DEPENDS ${tambrisk_cue_files})
install(FILES ${tambrisk_cue_files} DESTINATION ${TAMBRISK_INSTALL_PROGRAMDIR})
