# Installing Velora like a desktop program, and packaging it as a .deb.
#
#   cmake --install build [--prefix DIR]      (default prefix /usr/local)
#   cpack --config build/CPackConfig.cmake -G DEB -B DIR
#
# The tree is relocatable: bin/velora finds its content at ../share/velora,
# so the same files work under any prefix or unpacked anywhere.
include(GNUInstallDirs)

set(VELORA_METAINFO_ID net.velorafans.Velora)
configure_file(${PROJECT_SOURCE_DIR}/desktop/velora.metainfo.xml
               ${CMAKE_BINARY_DIR}/desktop/${VELORA_METAINFO_ID}.metainfo.xml @ONLY)

# The man page, made from --help and the README after each build of the binary.
set(VELORA_MANPAGE ${CMAKE_BINARY_DIR}/desktop/velora.6)
add_custom_command(
  OUTPUT ${VELORA_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -DVELORA=$<TARGET_FILE:velora> -DREADME=${PROJECT_SOURCE_DIR}/README.md
          -DVERSION=${PROJECT_VERSION} -DOUT=${VELORA_MANPAGE} -P ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
  DEPENDS velora ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
  COMMENT "Writing the man page velora.6"
  VERBATIM)
add_custom_target(velora_manpage ALL DEPENDS ${VELORA_MANPAGE})

install(TARGETS velora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The server alone: `cmake --install build --component server`. Not part of
# the game's install, which carries its own server inside the game.
install(TARGETS velora-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server EXCLUDE_FROM_ALL)
install(DIRECTORY ${VELORA_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velora PATTERN .generated EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/velora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${VELORA_METAINFO_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48x48 128x128 256x256)
  install(FILES ${VELORA_ICONS_DIR}/${size}/velora.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
install(FILES ${VELORA_ICONS_DIR}/scalable/velora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VELORA_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VELORA_COPYRIGHT} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The .deb: its Depends come from dpkg-shlibdeps on the installed binary.
set(CPACK_PACKAGE_NAME velora)
set(CPACK_PACKAGE_VENDOR "Velora fans")
set(CPACK_PACKAGE_CONTACT "Velora fans <velora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fan game of the music group Velora")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text faces are found at run time through fontconfig, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-league-spartan, fonts-quicksand, fonts-dejavu-core")
# The build keeps its debug information (RelWithDebInfo); the package does not.
set(CPACK_STRIP_FILES ON)
# The content is mostly audio and pictures that are compressed already.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
