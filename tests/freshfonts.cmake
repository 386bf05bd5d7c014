# SPDX-License-Identifier: MIT
# A fontconfig set of only the faces a fresh machine has after ./test.sh:
# the CJK collections the program's faces are cut from and fontconfig's
# own DejaVu. Desktops bring many more (KDE Plasma every Noto script face),
# which change the faces Qt takes for other scripts; the tests that draw
# text run with both. Each face is linked into a folder of its own, since
# their folders may hold other faces too.
set(fresh_fonts_dir ${CMAKE_CURRENT_BINARY_DIR}/fresh-fonts)
set(TAMBRISK_FRESH_FONTS_CONFIG ${fresh_fonts_dir}/fonts.conf)
file(MAKE_DIRECTORY ${fresh_fonts_dir}/faces)
# The faces are named in freshfaces.txt, which the Windows tests read too.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/freshfaces.txt fresh_faces)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/freshfaces.txt)
foreach(face IN LISTS fresh_faces)
    find_file(TAMBRISK_FRESH_FACE_${face} ${face}
        PATHS /usr/share/fonts
        PATH_SUFFIXES opentype/noto truetype/noto opentype/noto-cjk noto-cjk truetype/dejavu
        NO_DEFAULT_PATH REQUIRED)
    file(CREATE_LINK ${TAMBRISK_FRESH_FACE_${face}} ${fresh_fonts_dir}/faces/${face} SYMBOLIC)
endforeach()
file(WRITE ${TAMBRISK_FRESH_FONTS_CONFIG} "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>${fresh_fonts_dir}/faces</dir>
  <cachedir>${fresh_fonts_dir}/cache</cachedir>
  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>
</fontconfig>
")

# Runs each test again with only those faces; both runs carry the label
# fonts, so that ctest -L fonts runs them alone.
function(tambrisk_run_with_fresh_fonts)
    foreach(test IN LISTS ARGN)
        string(REGEX REPLACE "_[0-9]+dpi$" "" executable ${test})
        get_test_property(${test} ENVIRONMENT environment)
        add_test(NAME ${test}_freshfonts COMMAND ${executable})
        set_tests_properties(${test}_freshfonts PROPERTIES
            ENVIRONMENT "${environment};FONTCONFIG_FILE=${TAMBRISK_FRESH_FONTS_CONFIG}"
            LABELS fonts)
        set_property(TEST ${test} APPEND PROPERTY LABELS fonts)
    endforeach()
endfunction()
