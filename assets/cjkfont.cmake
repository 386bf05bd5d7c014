# SPDX-License-Identifier: MIT
# The CJK face the window's texts are drawn in, cut at build time down to
# the characters of the program's own texts and put in fonts/ beside the
# program, which loads it at start. The installed collection stays the
# face for any other character.
set(TAMBRISK_CJK_FAMILY "Noto Sans Mono CJK SC")
set(TAMBRISK_CUT_CJK_FAMILY "Tambrisk Sans Mono CJK SC")
set(tambrisk_font_dir ${PROJECT_BINARY_DIR}/fonts)

# The cut runs with the Python that carries fontTools: the one pyftsubset
# is written for.
find_program(TAMBRISK_PYFTSUBSET pyftsubset REQUIRED)
file(STRINGS ${TAMBRISK_PYFTSUBSET} pyftsubset_shebang LIMIT_COUNT 1 REGEX "^#!")
string(REGEX REPLACE "^#! *" "" fonttools_python "${pyftsubset_shebang}")
separate_arguments(fonttools_python UNIX_COMMAND "${fonttools_python}")

# Every text the program shows is written in its own folders' sources.
set(text_files)
foreach(folder IN LISTS TAMBRISK_PROGRAM_FOLDERS)
    file(GLOB folder_texts CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND text_files ${folder_texts})
endforeach()

set(tambrisk_cut_fonts)
foreach(style Regular Bold)
    find_file(TAMBRISK_CJK_COLLECTION_${style} NotoSansCJK-${style}.ttc REQUIRED
        PATHS /usr/share/fonts
        PATH_SUFFIXES opentype/noto truetype/noto opentype/noto-cjk noto-cjk
        NO_DEFAULT_PATH)
    set(output ${tambrisk_font_dir}/TambriskSansMonoCJKsc-${style}.otf)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${tambrisk_font_dir}
        COMMAND ${fonttools_python} ${CMAKE_CURRENT_SOURCE_DIR}/cutcjkfont.py
                ${TAMBRISK_CJK_COLLECTION_${style}} ${TAMBRISK_CJK_FAMILY} ${style}
                ${TAMBRISK_CUT_CJK_FAMILY} ${output} ${text_files}
        DEPENDS cutcjkfont.py ${TAMBRISK_CJK_COLLECTION_${style}} ${text_files}
        COMMENT "Cutting ${TAMBRISK_CJK_FAMILY} ${style} to the program's texts"
        VERBATIM
    )
    list(APPEND tambrisk_cut_fonts ${output})
endforeach()
add_custom_target(cut_cjk_fonts ALL DEPENDS ${tambrisk_cut_fonts})
install(FILES ${tambrisk_cut_fonts} DESTINATION ${TAMBRISK_INSTALL_PROGRAMDIR}/fonts)
