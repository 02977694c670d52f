# The libraries inside the program (desktop/libraries.txt) become the About
# card's list (linked_libraries.inc, included by the settings screen) and the
# package's Debian copyright file, so the two never disagree.
set(VELORA_LIBRARIES_TABLE ${PROJECT_SOURCE_DIR}/desktop/libraries.txt)
set(VELORA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(VELORA_COPYRIGHT ${CMAKE_BINARY_DIR}/desktop/copyright)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELORA_LIBRARIES_TABLE})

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
file(CONFIGURE OUTPUT ${VELORA_COPYRIGHT} @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: velora
Upstream-Contact: Velora fans <velora@localhost>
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
License: Velora-fans
 The Velora fans' own program, and all the content that its generator makes:
 pictures, icons, sounds, songs, texts and tables.
 .
 No licence has been declared for them; all rights stay with the Velora fans.
")
