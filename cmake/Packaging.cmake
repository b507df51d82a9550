# Installed like a desktop game: the binary in bin/, the content under share/rollrace/content
# (found by the game from its own place, PREFIX/bin/../share/rollrace/content), a desktop entry
# and the icon in the XDG places. `cpack -G DEB` (make package) builds a Debian package of it.
include(GNUInstallDirs)

set(ROLL_ICON_PNG ${CMAKE_BINARY_DIR}/generated-dist/rollrace.png)
add_custom_command(OUTPUT ${ROLL_ICON_PNG}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated-dist
                   COMMAND ${RSVG_CONVERT} --width=256 --height=256 --format=png --output=${ROLL_ICON_PNG}
                           ${ROLL_ROOT}/dist/rollrace.svg
                   DEPENDS ${ROLL_ROOT}/dist/rollrace.svg
                   COMMENT "Icon rollrace.png"
                   VERBATIM)
add_custom_target(roll_icon ALL DEPENDS ${ROLL_ICON_PNG})

install(FILES ${ROLL_ROOT}/dist/rollrace.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ROLL_ROOT}/dist/rollrace.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${ROLL_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${ROLL_ROOT}/dist/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/rollrace)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rollrace)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Rollrace")
set(CPACK_PACKAGE_CONTACT "Rollrace developers <rollrace@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Race a rolling ball against bots over an obstacle course")
set(CPACK_PACKAGE_DESCRIPTION
    "Rollrace is a single-player 3D racing game: steer a rolling ball with short swipes or the
W, A, S, D keys past turning arms, pendulums, gates, bouncers and fake tiles, race bots to the
finish, earn coins and spend them on skins.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links are found by dpkg-shlibdeps; the fonts and the GL libraries
# (libepoxy and SDL open them at run time) are not, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libglx-mesa0, fonts-dejavu-core, fonts-comfortaa, fonts-droid-fallback, fonts-symbola")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
