# Reads the module table (src/modules.txt), the one place the arrows between
# the modules are written, into variables for src/CMakeLists.txt:
#   VELORA_MODULES                 every library row, in the table's order
#   VELORA_MODULE_<name>_FOLDERS   its folders under src/
#   VELORA_MODULE_<name>_INCLUDES  the modules it may include, groups expanded
#   VELORA_MODULE_<name>_SDL       TRUE when it may include SDL
#   VELORA_GROUP_<name>            the members of a group
# The layering test reads the same file, so a new arrow is one edit here.

set(VELORA_MODULE_TABLE ${PROJECT_SOURCE_DIR}/src/modules.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELORA_MODULE_TABLE})

# Splits one cell of the table into a list of words.
function(velora_table_words out cell)
  string(STRIP "${cell}" cell)
  if(cell STREQUAL "")
    set(${out} "" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "[ \t]+" ";" words "${cell}")
    set(${out} ${words} PARENT_SCOPE)
  endif()
endfunction()

set(VELORA_MODULES)
file(STRINGS ${VELORA_MODULE_TABLE} velora_table_lines REGEX "^(library|group)[ \t]")
foreach(line IN LISTS velora_table_lines)
  string(REPLACE "|" ";" cells "${line}")
  list(GET cells 0 head)
  velora_table_words(head "${head}")
  list(GET head 0 kind)
  list(GET head 1 name)
  if(kind STREQUAL "group")
    list(GET cells 1 members)
    velora_table_words(VELORA_GROUP_${name} "${members}")
    continue()
  endif()
  list(LENGTH cells count)
  list(GET cells 1 folders)
  list(GET cells 2 includes)
  set(flags "")
  if(count GREATER 3)
    list(GET cells 3 flags)
  endif()
  velora_table_words(VELORA_MODULE_${name}_FOLDERS "${folders}")
  velora_table_words(includes "${includes}")
  velora_table_words(flags "${flags}")
  set(VELORA_MODULE_${name}_INCLUDES_RAW ${includes})
  set(VELORA_MODULE_${name}_SDL FALSE)
  if("sdl" IN_LIST flags)
    set(VELORA_MODULE_${name}_SDL TRUE)
  endif()
  list(APPEND VELORA_MODULES ${name})
endforeach()

# Groups stand for their members; "*" for every module.
foreach(name IN LISTS VELORA_MODULES)
  set(expanded)
  foreach(target IN LISTS VELORA_MODULE_${name}_INCLUDES_RAW)
    if(target STREQUAL "*")
      list(APPEND expanded ${VELORA_MODULES})
      list(REMOVE_ITEM expanded ${name})
    elseif(DEFINED VELORA_GROUP_${target})
      list(APPEND expanded ${VELORA_GROUP_${target}})
    else()
      list(APPEND expanded ${target})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES expanded)
  set(VELORA_MODULE_${name}_INCLUDES ${expanded})
endforeach()
