# SPDX-License-Identifier: MIT
# `make package`: a Debian package of the installed tree, written into the
# build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tambrisk)
# All four parts: CPack would keep three.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tambrisk developers")
set(CPACK_PACKAGE_CONTACT "Tambrisk developers <tambrisk@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "countdown timer for lessons, talks, contests and events")
set(CPACK_PACKAGE_DESCRIPTION "Tambrisk shows the seconds left as a very large striped yellow number in
one black window, made to be put on the projector, with function keys for
everything and sound cues for the last seconds and the end.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library links, so dpkg-shlibdeps cannot see it: the fonts of the
# Chinese texts. Qt's xcb and offscreen platform plugins need nothing more,
# as they ship in libqt6gui6, which the program links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-noto-cjk)
# A native window on a Wayland desktop; without it Qt runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tambrisk RENAME copyright)

# The manual page and the changelog, compressed as Debian wants them: gzip's
# best, without the file's name and time, so that every build gives the same.
find_program(GZIP gzip REQUIRED)
set(compressed_dir ${PROJECT_BINARY_DIR}/compressed)
set(manual_page ${compressed_dir}/tambrisk.1)
set(changelog ${compressed_dir}/changelog)
add_custom_command(
    OUTPUT ${manual_page}.gz ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/assets/man/tambrisk.1 ${manual_page}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/assets/debian/changelog ${changelog}
    COMMAND ${GZIP} -9nf ${manual_page} ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/assets/man/tambrisk.1 ${PROJECT_SOURCE_DIR}/assets/debian/changelog
    COMMENT "Compressing the manual page and the changelog"
    VERBATIM
)
add_custom_target(compressed_docs ALL DEPENDS ${manual_page}.gz ${changelog}.gz)
install(FILES ${manual_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tambrisk)

include(CPack)
