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

include(CPack)
