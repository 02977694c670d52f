# Writes the man page velora.6 from the program's own --help and from the
# README's sections on keys and scripts, so the page never drifts from them.
#   cmake -DVELORA=path/to/velora -DREADME=README.md -DVERSION=x.y.z -DDATE=YYYY-MM-DD -DOUT=velora.6
#         -P manpage.cmake
# It writes OUT and, compressed as Debian installs man pages, OUT.gz
# (write_man_page in manpage_roff.cmake).

include(${CMAKE_CURRENT_LIST_DIR}/manpage_roff.cmake)
help_options(${VELORA} options)

# The README: the Keys section with its table, and the Scripts section with its example.
file(READ ${README} readme)
string(REGEX MATCH "## Keys\n(.*)" keys_md "${readme}")
string(REGEX REPLACE "^## Keys\n" "" keys_md "${keys_md}")
string(REGEX REPLACE "\n## .*" "" keys_md "${keys_md}")
string(REGEX MATCH "## Scripts\n(.*)" scripts "${readme}")
string(REGEX REPLACE "^## Scripts\n" "" scripts "${scripts}")
string(REGEX REPLACE "\n## .*" "" scripts "${scripts}")
if(keys_md STREQUAL "" OR scripts STREQUAL "")
  message(FATAL_ERROR "the README lost its Keys section or its Scripts section")
endif()
# A section of its own: each row of the table a tagged paragraph, the keys
# first, the controller's after them, then what they do.
set(keys ".SH KEYS\n")
lines_of("${keys_md}" key_lines)
foreach(line IN LISTS key_lines)
  if(line MATCHES "^\\| *what *\\|" OR line MATCHES "^\\|---")
    continue()
  elseif(line MATCHES "^\\| *([^|]*[^ |]) *\\| *([^|]*[^ |]) *\\| *([^|]*)\\|$")
    roff_text("${CMAKE_MATCH_1}" what)
    roff_text("${CMAKE_MATCH_2}" on_keys)
    string(STRIP "${CMAKE_MATCH_3}" on_pad)
    roff_text("${on_pad}" on_pad)
    if(on_pad STREQUAL "")
      string(APPEND keys ".TP\n\\fB${on_keys}\\fR\n${what}\n")
    else()
      string(APPEND keys ".TP\n\\fB${on_keys}\\fR; controller: \\fB${on_pad}\\fR\n${what}\n")
    endif()
  elseif(line STREQUAL "")
    string(APPEND keys ".PP\n")
  else()
    roff_text("${line}" text)
    string(APPEND keys "${text}\n")
  endif()
endforeach()
# Code blocks keep their lines; paragraphs are left to fill.
set(script_roff "")
set(in_code FALSE)
lines_of("${scripts}" script_lines)
foreach(line IN LISTS script_lines)
  if(line MATCHES "^```")
    if(in_code)
      string(APPEND script_roff ".fi\n.RE\n")
      set(in_code FALSE)
    else()
      string(APPEND script_roff ".RS\n.nf\n")
      set(in_code TRUE)
    endif()
  elseif(line STREQUAL "")
    if(NOT in_code)
      string(APPEND script_roff ".PP\n")
    endif()
  else()
    roff_text("${line}" text)
    string(APPEND script_roff "${text}\n")
  endif()
endforeach()

write_man_page(${OUT} ".TH VELORA 6 \"${DATE}\" \"velora ${VERSION}\" \"Games\"
.SH NAME
velora \\- the fan game of the group Velora
.SH SYNOPSIS
.B velora
[\\fIOPTIONS\\fR]
.SH DESCRIPTION
A hub of twelve small games around the members, songs and photos of the group
Velora, and a two\\-player duel. It starts on the hub in a window; with
\\fB\\-\\-headless\\fR it runs without one, at a fixed frame step.
.PP
${keys}
.SH OPTIONS
${options}.SH SCRIPTS
${script_roff}.SH EXIT STATUS
.TP
.B 0
The program ended normally: quit from the hub, the frames of \\fB\\-\\-frames\\fR
ran out, a script's \\fBquit\\fR, or SIGINT or SIGTERM (the game is saved first).
.TP
.B 1
It could not start: no display or window, no content server for
\\fB\\-\\-serve\\fR, or the game could not be saved at the end.
.TP
.B 2
A value it cannot take: an unknown option or screen, a number out of its
range, an unreadable settings file, or a malformed script line.
.TP
.B 3
A script's expectation failed or it named a missing object; the line is named.
.SH ENVIRONMENT
.TP
.B XDG_DATA_HOME
The data folder is \\fI$XDG_DATA_HOME/velora\\fR (default
\\fI~/.local/share/velora\\fR), unless \\fB\\-\\-data\\-dir\\fR names another.
.TP
.B XDG_CONFIG_HOME
The settings file is \\fI$XDG_CONFIG_HOME/velora/settings.json\\fR (default
\\fI~/.config/velora/settings.json\\fR).
.TP
.B XDG_PICTURES_DIR
Screenshots go to its \\fIVelora\\fR folder; when it is not set, the
\\fBXDG_PICTURES_DIR\\fR line of \\fI$XDG_CONFIG_HOME/user\\-dirs.dirs\\fR, else
\\fI~/Pictures\\fR.
.TP
.B HOME
The base of the defaults above.
.TP
\\fBDISPLAY\\fR, \\fBWAYLAND_DISPLAY\\fR
The display the window opens on.
.TP
.B SPDLOG_LEVEL
The least level of the log on standard error: \\fBtrace\\fR, \\fBdebug\\fR (which
shows the content server's access log), \\fBinfo\\fR (the default), \\fBwarn\\fR,
\\fBerror\\fR, \\fBcritical\\fR or \\fBoff\\fR.
.TP
.B VELORA_CONTENT
The content folder to use instead of the packaged one.
.SH FILES
.TP
\\fI$XDG_DATA_HOME/velora\\fR (else \\fI~/.local/share/velora\\fR)
The saved state (\\fBstore.sqlite3\\fR), cached photos and downloaded songs.
.TP
\\fI$XDG_CONFIG_HOME/velora/settings.json\\fR (else \\fI~/.config/velora/settings.json\\fR)
Settings: sound, fullscreen, the window's place, and the addresses of online
content. With \\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR it is \\fIDIR/settings.json\\fR.
.TP
\\fI$XDG_PICTURES_DIR/Velora\\fR (else \\fI~/Pictures/Velora\\fR)
Screenshots taken with F12.
.TP
\\fI/usr/share/velora\\fR
The packaged content (package velora\\-data), found relative to the binary as
\\fI../share/velora\\fR.
.TP
\\fI/usr/share/doc/velora/copyright\\fR
The licences: the program's (MIT), the content's (CC BY 4.0) and those of the
libraries inside.
.SH SEE ALSO
.BR velora\\-server (8),
.BR xdg\\-open (1),
.BR redis\\-server (1)
")
