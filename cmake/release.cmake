# The release this tree builds, read from desktop/changelog (Debian's
# changelog format; its newest entry is the release):
#   VELORA_RELEASE_DATE        YYYY-MM-DD of the newest entry
#   VELORA_SOURCE_DATE_EPOCH   the time every generated date and packaged file
#                              carries: $SOURCE_DATE_EPOCH when it is set, else
#                              the newest entry's time, so two builds of one
#                              commit write the same bytes
#   VELORA_SOURCE_DATE         YYYY-MM-DD of VELORA_SOURCE_DATE_EPOCH (the man pages' date)
#   VELORA_MAINTAINER          "Name <address>" of the newest entry
set(VELORA_CHANGELOG ${PROJECT_SOURCE_DIR}/desktop/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELORA_CHANGELOG})
file(STRINGS ${VELORA_CHANGELOG} changelog_lines)
list(GET changelog_lines 0 newest_heading)
if(NOT newest_heading MATCHES "^velora \\(([^)]+)\\) ")
  message(FATAL_ERROR "${VELORA_CHANGELOG}: the first line is not 'velora (VERSION) …'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${VELORA_CHANGELOG} describes ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}: "
                      "add an entry for the new version")
endif()
list(FILTER changelog_lines INCLUDE REGEX "^ -- ")
list(GET changelog_lines 0 newest_trailer)
if(NOT newest_trailer MATCHES "^ -- (.+ <[^>]+>)  (.+)$")
  message(FATAL_ERROR "${VELORA_CHANGELOG}: '${newest_trailer}' is not ' -- Name <address>  date'")
endif()
set(VELORA_MAINTAINER "${CMAKE_MATCH_1}")
set(newest_date "${CMAKE_MATCH_2}")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(VELORA_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND date -u -d "${newest_date}" +%s OUTPUT_VARIABLE VELORA_SOURCE_DATE_EPOCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND date -u -d "${newest_date}" +%F OUTPUT_VARIABLE VELORA_RELEASE_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d @${VELORA_SOURCE_DATE_EPOCH} +%F OUTPUT_VARIABLE VELORA_SOURCE_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
