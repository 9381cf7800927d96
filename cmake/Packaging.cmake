# Installation layout and the .deb: `cmake --install build/release --prefix /usr`
# or `cpack -G DEB` in the build directory.
include(GNUInstallDirs)
install(TARGETS savanna-rider RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/savanna-rider.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/io.github.savannarider.SavannaRider.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon is drawn by the game's own art code at build time.
add_executable(make_icon ${CMAKE_SOURCE_DIR}/packaging/make_icon.cpp)
target_link_libraries(make_icon PRIVATE sr_art)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/savanna-rider.png
                   COMMAND make_icon ${CMAKE_BINARY_DIR}/savanna-rider.png DEPENDS make_icon)
add_custom_target(savanna-rider-icon ALL DEPENDS ${CMAKE_BINARY_DIR}/savanna-rider.png)
install(FILES ${CMAKE_BINARY_DIR}/savanna-rider.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME savanna-rider)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Savanna Rider developers <dev@savanna-rider.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D hunting game: ride across the savanna and hunt with gun or bow")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, xdg-utils")
include(CPack)
