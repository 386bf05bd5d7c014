# SPDX-License-Identifier: MIT
# The tests that belong to Linux desktops and the Debian package alone.

# What the full-screen window should show for a count, for the desktop
# tests to compare the compositor's screenshots with.
qt_add_executable(number_rendering system/numberrendering.cpp)
set_target_properties(number_rendering PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(number_rendering PRIVATE tambrisk_ui tambrisk_desktop Qt6::Test)
# It shows the window on the unit tests' offscreen screens.
target_include_directories(number_rendering PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

# How the program follows the desktop's screen-reader status (accessible/).
get_target_property(screen_reader_status tambrisk_accessible TAMBRISK_SCREEN_READER_STATUS)

# The window read from outside, as a screen reader reads it over AT-SPI,
# the accessibility bus of Linux desktops.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    if(screen_reader_status STREQUAL "joined-from-start")
        set(atspi_joins from-start)
    else()
        set(atspi_joins when-asked)
    endif()
    add_test(NAME tst_atspi COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tst_atspi.sh $<TARGET_FILE:tambrisk> ${atspi_joins})
    set_tests_properties(tst_atspi PROPERTIES TIMEOUT 180)
endif()

# Following the desktop's accessibility status: on a virtual X screen, since
# the offscreen platform has no AT-SPI bridge, and a process for each row,
# since Qt's bridge switches on once a process.
if(screen_reader_status STREQUAL "own-watch")
    tambrisk_add_test(tst_screenreaderstatus BUILD_ONLY
        SOURCES tst_screenreaderstatus.cpp fakeaccessibilitybus.h fakedesktopbus.h
        LIBRARIES tambrisk_accessible Qt6::DBus)
    foreach(row at-start later address-fails-once flapping name-gone-and-back)
        add_test(NAME tst_screenreaderstatus_${row} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/on_virtual_screen.sh
            $<TARGET_FILE:tst_screenreaderstatus> joinsWithoutWaiting:${row})
        set_tests_properties(tst_screenreaderstatus_${row} PROPERTIES TIMEOUT 60)
    endforeach()
endif()

# What only an X server shows: a held key's late repeats, and the window's
# state with no window manager to answer (the virtual screen runs none).
foreach(name latekeyrepeats unmanagedwindowstate)
    tambrisk_add_test(tst_${name} BUILD_ONLY SOURCES tst_${name}.cpp LIBRARIES tambrisk_geometry tambrisk_desktop)
    add_test(NAME tst_${name} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/on_virtual_screen.sh $<TARGET_FILE:tst_${name}>)
    set_tests_properties(tst_${name} PROPERTIES TIMEOUT 60)
endforeach()
target_link_libraries(tst_unmanagedwindowstate PRIVATE PkgConfig::XCB)

# The menu entry and the software-centre description, read by the desktop's
# own tools; a tool that is missing fails its test.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
add_test(NAME desktop_entry COMMAND ${DESKTOP_FILE_VALIDATE}
    ${PROJECT_SOURCE_DIR}/assets/desktop/io.github.tambrisk.Tambrisk.desktop)
add_test(NAME metainfo COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/metainfo_validate.sh ${APPSTREAMCLI}
    ${PROJECT_SOURCE_DIR}/assets/desktop/io.github.tambrisk.Tambrisk.metainfo.xml)
# Its hints fail it too: they point at menus that would misplace the entry.
set_tests_properties(desktop_entry PROPERTIES FAIL_REGULAR_EXPRESSION "(error|warning|hint): ")

# The manual page, formatted as man formats it, with every warning on.
find_program(GROFF groff)
add_test(NAME manual_page COMMAND ${GROFF} -man -ww -z -k -Tutf8 ${PROJECT_SOURCE_DIR}/assets/man/tambrisk.1)
set_tests_properties(manual_page PROPERTIES FAIL_REGULAR_EXPRESSION ".")

# The package's changelog: well formed, its newest entry the project's version.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
add_test(NAME changelog_version COMMAND ${DPKG_PARSECHANGELOG} -l ${PROJECT_SOURCE_DIR}/assets/debian/changelog -S Version)
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
set_tests_properties(changelog_version PROPERTIES PASS_REGULAR_EXPRESSION "^${version_pattern}\n$")

# Installs the package on the machine, so only as root under CI.
add_test(NAME package_install COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/system/package_install.sh
    ${PROJECT_BINARY_DIR} ${CMAKE_CPACK_COMMAND} ${PROJECT_VERSION})
set_tests_properties(package_install PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 600)

# The tests' message buses end with what they started, and the check that
# fails a run leaving anything behind catches what escapes.
add_test(NAME tst_buscleanup COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tst_buscleanup.sh)
set_tests_properties(tst_buscleanup PROPERTIES TIMEOUT 120)

# Every test here runs offscreen or on a screen of its own, and on buses of
# its own. Given the caller's display and no session bus, the D-Bus library
# would start a bus through that display, which outlives the tests with what
# it started; given the caller's session bus, a countdown would ask the
# user's own desktop to keep the screen awake. Tests that need a session bus
# start one and name it themselves.
get_property(all_tests DIRECTORY PROPERTY TESTS)
set_tests_properties(${all_tests} PROPERTIES ENVIRONMENT_MODIFICATION
    "DISPLAY=unset:;DBUS_SESSION_BUS_ADDRESS=set:unix:path=/nonexistent/tambrisk-tests-have-no-session-bus")
