# Roff helpers shared by the man page scripts (manpage.cmake for velora(6),
# manpage_server.cmake for velora-server(8)), so both pages read alike.

# Roff-safe text: backslashes and minus signs escaped, `code` in bold.
function(roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "`([^`]*)`" "\\\\fB\\1\\\\fR" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# "\-\-frames N" as man pages write it: the flag bold (by the caller), its value italic.
function(value_in_italics flag out)
  string(REGEX REPLACE "^([^ ]+) (.+)$" "\\1\\\\fR \\\\fI\\2" flag "${flag}")
  set(${out} "${flag}" PARENT_SCOPE)
endfunction()

# The lines of `text` as a list; semicolons in them stay text.
function(lines_of text out)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The OPTIONS section's entries from `program --help` (CLI11's layout:
# "  --flag VALUE   text", longer texts continued on indented lines).
function(help_options program out)
  execute_process(COMMAND ${program} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} --help failed (${status})")
  endif()
  set(options "")
  set(in_options FALSE)
  lines_of("${help}" help_lines)
  foreach(line IN LISTS help_lines)
    if(line STREQUAL "Options:")
      set(in_options TRUE)
    elseif(in_options AND line MATCHES "^  (-[^ ]*( [^ ]+)*)  +(.*)$")
      roff_text("${CMAKE_MATCH_1}" flag)
      roff_text("${CMAKE_MATCH_3}" text)
      value_in_italics("${flag}" flag)
      string(APPEND options ".TP\n\\fB${flag}\\fR\n${text}\n")
    elseif(in_options AND line MATCHES "^  (-[^ ]*( [^ ]+)*)$")
      roff_text("${CMAKE_MATCH_1}" flag)
      value_in_italics("${flag}" flag)
      string(APPEND options ".TP\n\\fB${flag}\\fR\n")
    elseif(in_options AND line MATCHES "^    +(.*)$")
      roff_text("${CMAKE_MATCH_1}" text)
      string(APPEND options "${text}\n")
    endif()
  endforeach()
  set(${out} "${options}" PARENT_SCOPE)
endfunction()

# Writes the page, and beside it the page compressed as Debian installs man
# pages; -n keeps the name and time out, so two builds write the same bytes.
function(write_man_page file text)
  file(WRITE ${file} "${text}")
  execute_process(COMMAND gzip -9nc ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
endfunction()
