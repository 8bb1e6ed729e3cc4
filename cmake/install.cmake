# Installation and the Debian package. `cmake --install` lays out
#   bin/tressrun                                   the game (it finds ../share/tressrun)
#   share/tressrun/                                its content
#   share/applications/tressrun.desktop            the menu entry
#   share/icons/hicolor/256x256/apps/tressrun.png  the icon, drawn by tools/icon at build time
# and `cpack -G DEB` packages the same tree under /usr (tools/package.sh does both).

add_executable(tressrun_make_icon tools/icon/make_icon.cpp)
target_compile_options(tressrun_make_icon PRIVATE ${TRESSRUN_WARNINGS})
target_link_libraries(tressrun_make_icon PRIVATE ${STB_LIBRARY})
set(TRESSRUN_ICON ${CMAKE_BINARY_DIR}/tressrun.png)
add_custom_command(OUTPUT ${TRESSRUN_ICON}
  COMMAND tressrun_make_icon ${TRESSRUN_ICON} 256
  DEPENDS tressrun_make_icon
  COMMENT "Drawing the desktop icon" VERBATIM)
add_custom_target(tressrun_icon ALL DEPENDS ${TRESSRUN_ICON})
# Building only the game (tools/play.sh does) must leave everything the install lays out.
add_dependencies(tressrun tressrun_icon)

# Fixed names: main() looks for the content in ../share/tressrun beside the binary.
install(TARGETS tressrun RUNTIME DESTINATION bin)
install(DIRECTORY assets/ DESTINATION share/tressrun)
install(FILES dist/tressrun.desktop DESTINATION share/applications)
install(FILES ${TRESSRUN_ICON} DESTINATION share/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME tressrun)
set(CPACK_PACKAGE_VENDOR "tressrun developers")
set(CPACK_PACKAGE_CONTACT "tressrun developers <tressrun@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D runner game: grow your hair, sweep the road")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A character with long hair runs along a road; the player steers it by dragging one finger "
    "or the mouse. Balm grows the hair, scissors and trimmers cut it, dryers blow it sideways, "
    "stickmen knocked away by the hair pay coins, and at the end the boss is flung onto the "
    "multiplier steps.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps adds the libraries the binary links (SDL2, Bullet, epoxy, stb, the C++
# runtime); these are what it cannot see: the UI font, and the GL library that SDL and epoxy
# open at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
