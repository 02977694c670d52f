# The libraries inside the program (desktop/libraries.txt) become the About
# card's list (linked_libraries.inc, included by the settings screen) and the
# package's Debian copyright file, so the two never disagree.
set(VELORA_LIBRARIES_TABLE ${PROJECT_SOURCE_DIR}/desktop/libraries.txt)
set(VELORA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(VELORA_COPYRIGHT ${CMAKE_BINARY_DIR}/desktop/copyright)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELORA_LIBRARIES_TABLE} ${PROJECT_SOURCE_DIR}/LICENSE)

file(STRINGS ${VELORA_LIBRARIES_TABLE} rows REGEX "^[^#]")
set(about_rows "")
set(copyright_rows "")
foreach(row IN LISTS rows)
  string(REPLACE "|" ";" fields "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "${VELORA_LIBRARIES_TABLE}: '${row}' has not three fields")
  endif()
  list(GET fields 1 name)
  list(GET fields 2 licence)
  string(STRIP "${name}" name)
  string(STRIP "${licence}" licence)
  string(APPEND about_rows "{\"${name}\", \"${licence}\"},\n")
  string(APPEND copyright_rows "  ${name} — ${licence}\n")
endforeach()

file(CONFIGURE OUTPUT ${VELORA_GENERATED_DIR}/linked_libraries.inc CONTENT
     "// Made by cmake/libraries.cmake from desktop/libraries.txt.\n${about_rows}")
string(REGEX REPLACE "\n$" "" copyright_rows "${copyright_rows}")
# The MIT text of LICENSE, as a DEP-5 licence paragraph: indented, blank lines as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE ".*\nMIT License\n\nCopyright[^\n]*\n\n" "" mit_text "${licence}")
string(REGEX REPLACE "\n+$" "" mit_text "${mit_text}")
string(REPLACE "\n\n" "\n.\n" mit_text "${mit_text}")
string(REPLACE "\n" "\n " mit_text " ${mit_text}")
file(CONFIGURE OUTPUT ${VELORA_COPYRIGHT} @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: velora
Upstream-Contact: @VELORA_MAINTAINER@
Comment: The program links these libraries, compiles in their headers or
 opens their files at run time. Each comes from its own Debian package,
 whose copyright file under /usr/share/doc gives its full terms:
 .
@copyright_rows@
 .
 The C and C++ runtime (libc, libm, libstdc++, libgcc_s) come with the
 compiler and the C library.

Files: *
Copyright: 2026 Velora fans
License: Expat
Comment: The program: the game, the content server, the content generator
 and their tools (the MIT licence; SPDX name MIT).

Files: usr/share/velora/*
 usr/share/icons/hicolor/*/apps/*
Copyright: 2026 Velora fans
License: CC-BY-4.0
Comment: The content: pictures, icons, sounds, songs, beat files and texts.
 The build generates all of it from one seed with the program's own
 content generator; none of it is drawn, recorded or written by hand, and
 none of it comes from elsewhere.

License: Expat
@mit_text@

License: CC-BY-4.0
 Creative Commons Attribution 4.0 International Public License.
 .
 You are free to share (copy and redistribute the material in any medium or
 format) and adapt (remix, transform and build upon the material) for any
 purpose, even commercially, under the following terms: you must give
 appropriate credit (\"Velora fans\"), provide a link to the licence, and
 indicate if changes were made; you may not apply legal terms or
 technological measures that legally restrict others from doing anything
 the licence permits.
 .
 The full legal code is at
 https://creativecommons.org/licenses/by/4.0/legalcode
")
