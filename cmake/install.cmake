# Installing Velora like a desktop program, and packaging it as .debs.
#
#   cmake --install build [--prefix DIR]      (default prefix /usr/local)
#   cpack --config build/CPackConfig.cmake -B DIR
#
# The tree is relocatable: games/velora finds its content at ../share/velora,
# so the same files work under any prefix or unpacked anywhere.
#
# Three install components become three packages: `game` is velora (the
# program, its desktop entry, icons, metainfo and man page; built for one
# architecture), `data` is velora-data (the generated content, the same on
# every architecture), which velora depends on, and `server` is
# velora-server (below).
include(GNUInstallDirs)

# The AppStream id names the desktop entry, the icons and the metainfo.
set(VELORA_APP_ID net.velorafans.Velora)
set(VELORA_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
configure_file(${PROJECT_SOURCE_DIR}/desktop/${VELORA_APP_ID}.metainfo.xml
               ${VELORA_DESKTOP_DIR}/${VELORA_APP_ID}.metainfo.xml @ONLY)

# Debian compresses a package's changelog and man pages; -n leaves out the
# name and time that would make two builds differ.
set(VELORA_CHANGELOG_GZ ${VELORA_DESKTOP_DIR}/changelog.gz)
execute_process(COMMAND gzip -9nc ${VELORA_CHANGELOG} OUTPUT_FILE ${VELORA_CHANGELOG_GZ} COMMAND_ERROR_IS_FATAL ANY)

# The man page, made from --help and the README after each build of the binary.
set(VELORA_MANPAGE ${VELORA_DESKTOP_DIR}/velora.6)
add_custom_command(
  OUTPUT ${VELORA_MANPAGE} ${VELORA_MANPAGE}.gz
  COMMAND ${CMAKE_COMMAND} -DVELORA=$<TARGET_FILE:velora> -DREADME=${PROJECT_SOURCE_DIR}/README.md
          -DVERSION=${PROJECT_VERSION} -DDATE=${VELORA_SOURCE_DATE} -DOUT=${VELORA_MANPAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
  DEPENDS velora ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
  COMMENT "Writing the man page velora.6"
  VERBATIM)
add_custom_target(velora_manpage ALL DEPENDS ${VELORA_MANPAGE})

# A stripped program also loses the compilers' version notes (.comment), as
# Debian strips its packages' programs.
function(install_without_comment program destination component)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
                  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                                  \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${program}
                                  COMMAND_ERROR_IS_FATAL ANY)
                endif()"
          COMPONENT ${component} ${ARGN})
endfunction()

# Games go to games/ (/usr/games), as Debian's policy wants for section games.
install(TARGETS velora RUNTIME DESTINATION games COMPONENT game)
install_without_comment(velora games game)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${VELORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES ${VELORA_DESKTOP_DIR}/${VELORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)
foreach(size 48x48 128x128 256x256)
  install(FILES ${VELORA_ICONS_DIR}/${size}/velora.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
          RENAME ${VELORA_APP_ID}.png COMPONENT game)
endforeach()
install(FILES ${VELORA_ICONS_DIR}/scalable/velora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${VELORA_APP_ID}.svg COMPONENT game)
install(FILES ${VELORA_MANPAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${VELORA_COPYRIGHT} ${VELORA_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velora
        COMPONENT game)

install(DIRECTORY ${VELORA_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velora COMPONENT data
        PATTERN .generated EXCLUDE)
install(FILES ${VELORA_COPYRIGHT} ${VELORA_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velora-data
        COMPONENT data)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian/velora-data DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        COMPONENT data)

# The server alone (`server`, the package velora-server): the program, its
# man page, a systemd service, a default configuration and the served
# content. Not part of the game's install, which carries its own server
# inside the game; `cmake --install build --component server` installs it
# as a system would, with the configuration in /etc/velora-server.
set(VELORA_SERVER_MANPAGE ${VELORA_DESKTOP_DIR}/velora-server.8)
add_custom_command(
  OUTPUT ${VELORA_SERVER_MANPAGE} ${VELORA_SERVER_MANPAGE}.gz
  COMMAND ${CMAKE_COMMAND} -DSERVER=$<TARGET_FILE:velora-server> -DDOC=${PROJECT_SOURCE_DIR}/docs/server.md
          -DVERSION=${PROJECT_VERSION} -DDATE=${VELORA_SOURCE_DATE} -DOUT=${VELORA_SERVER_MANPAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/manpage_server.cmake
  DEPENDS velora-server ${PROJECT_SOURCE_DIR}/docs/server.md ${PROJECT_SOURCE_DIR}/cmake/manpage_server.cmake
          ${PROJECT_SOURCE_DIR}/cmake/manpage_roff.cmake
  COMMENT "Writing the man page velora-server.8"
  VERBATIM)
add_custom_target(velora_server_manpage ALL DEPENDS ${VELORA_SERVER_MANPAGE})
set(VELORA_SERVER_PACKAGING ${PROJECT_SOURCE_DIR}/packaging/velora-server)
install(TARGETS velora-server RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT server EXCLUDE_FROM_ALL)
install_without_comment(velora-server ${CMAKE_INSTALL_SBINDIR} server EXCLUDE_FROM_ALL)
install(FILES ${VELORA_SERVER_MANPAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server EXCLUDE_FROM_ALL)
install(FILES ${VELORA_SERVER_PACKAGING}/velora-server.service DESTINATION lib/systemd/system COMPONENT server
        EXCLUDE_FROM_ALL)
install(FILES ${VELORA_SERVER_PACKAGING}/server.json DESTINATION /etc/velora-server COMPONENT server EXCLUDE_FROM_ALL)
install(DIRECTORY ${VELORA_CONTENT_DIR}/served/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velora-server/served
        COMPONENT server EXCLUDE_FROM_ALL)
install(FILES ${VELORA_COPYRIGHT} ${VELORA_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/velora-server
        COMPONENT server EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian/velora-server DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        COMPONENT server EXCLUDE_FROM_ALL)

# The .debs. Debian's tools check them: tests/install/lintian.sh.
set(CPACK_PACKAGE_NAME velora)
set(CPACK_PACKAGE_VENDOR "Velora fans")
set(CPACK_PACKAGE_CONTACT "${VELORA_MAINTAINER}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data server)
# Maintainer files (conffiles) as Debian wants them: mode 0644, owned by root.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Every file of a package carries the release's time, not the build's.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_options.cmake)
set(CPACK_VELORA_SOURCE_DATE_EPOCH ${VELORA_SOURCE_DATE_EPOCH})

# The text faces are found at run time through fontconfig, not linked.
set(VELORA_FONT_PACKAGES "fonts-league-spartan, fonts-quicksand, fonts-dejavu-core")
set(CPACK_DEBIAN_GAME_PACKAGE_NAME velora)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "velora-data (= ${PROJECT_VERSION}), ${VELORA_FONT_PACKAGES}")
# xdg-open opens the reward and social links in the browser.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "fan game of the music group Velora
A hub of twelve small games around the members, songs and photos of the
invented music group Velora: five music quizzes that play song clips and
show member photos, five arcade games with a member photo as the playing
piece, a rhythm game over downloaded songs and a photo puzzle, and a
two-player duel on one screen.

Around them sit an entrance quiz, daily missions that reward photos,
flowers, lives, shared leaderboards, adverts for the group's own album and
tour, and a promotion banner. It plays with a mouse, a touch screen, the
keyboard or a game controller, and keeps its state in the XDG folders.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME velora-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DATA_DESCRIPTION
    "content of the Velora fan game
The member photos, song clips, rhythm songs and their beat files, sound
effects, pictures and texts of the game velora, and the pages and files
its content server serves. All of it is generated from one seed by the
game's own content generator when the game is built, and is the same on
every architecture.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "redis-server, nginx")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA ${VELORA_SERVER_PACKAGING}/conffiles)
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "content server and shared leaderboards of the Velora fan game
The server behind the game velora, without the game: it serves the
promotion feed, the reward and puzzle photos, the rhythm game's songs and
pages, and keeps the shared leaderboards in SQLite or, for several servers
behind one front end, in Redis. It links no display or sound library.

The package holds the program, the content it serves, a default
configuration in /etc/velora-server and a systemd service that runs it
under a user of its own, enabled by hand.")

# The program is stripped into the package; the build keeps its debug information (RelWithDebInfo).
set(CPACK_STRIP_FILES ON)
# The content is mostly audio and pictures that are compressed already.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
