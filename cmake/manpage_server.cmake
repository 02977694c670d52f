# Writes the man page velora-server.8 from the server's own --help and from
# the configuration tables of docs/server.md, so the page never drifts from
# them.
#   cmake -DSERVER=path/to/velora-server -DDOC=docs/server.md -DVERSION=x.y.z -DDATE=YYYY-MM-DD
#         -DOUT=velora-server.8 -P manpage_server.cmake
# It writes OUT and OUT.gz.
include(${CMAKE_CURRENT_LIST_DIR}/manpage_roff.cmake)
help_options(${SERVER} options)

# The rows of the Markdown table that follows `heading_line` in `text`, as
# .TP entries: "| `key` | default | [range |] meaning |".
function(table_entries text heading_line out)
  string(FIND "${text}" "${heading_line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${DOC} lost its table after '${heading_line}'")
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
  string(REGEX MATCH "\n\\|[^\n]*(\n\\|[^\n]*)*" table "${text}")
  lines_of("${table}" rows)
  set(entries "")
  foreach(row IN LISTS rows)
    # The header row and the |---| rule are not entries.
    if(NOT row MATCHES "^\\| `" OR row MATCHES "^\\|-")
      continue()
    endif()
    string(REGEX REPLACE "^\\| | \\|$" "" row "${row}")
    string(REPLACE ";" "\\;" row "${row}")
    string(REPLACE " | " ";" cells "${row}")
    list(LENGTH cells count)
    list(GET cells 0 key)
    list(GET cells 1 default)
    math(EXPR last "${count} - 1")
    list(GET cells ${last} meaning)
    set(range "")
    if(count EQUAL 4)
      list(GET cells 2 range)
      set(range "; range ${range}")
    endif()
    set(default_text " Default ${default}${range}.")
    if(default MATCHES "^see ")  # the docs' "see above": the row's text says it
      set(default_text "")
    endif()
    # A sentence of its own: "port to listen on" reads "Port to listen on".
    string(SUBSTRING "${meaning}" 0 1 first)
    string(SUBSTRING "${meaning}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    roff_text("${key}" key)
    roff_text("${first}${rest}.${default_text}" text)
    string(APPEND entries ".TP\n${key}\n${text}\n")
  endforeach()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

file(READ ${DOC} doc)
table_entries("${doc}" "## The configuration" settings)
table_entries("${doc}" "`limits`:" limits)

write_man_page(${OUT} ".TH VELORA-SERVER 8 \"${DATE}\" \"velora-server ${VERSION}\" \"System Administration\"
.SH NAME
velora\\-server \\- the Velora content server and shared leaderboards
.SH SYNOPSIS
.B velora\\-server
[\\fB\\-\\-config\\fR \\fIFILE\\fR] [\\fB\\-\\-port\\fR \\fIPORT\\fR]
.SH DESCRIPTION
\\fBvelora\\-server\\fR serves the content of the game \\fBvelora\\fR(6) over HTTP:
the promotion feed, reward and puzzle photos, the rhythm game's songs, its
pages and cloud\\-storage objects, and the shared leaderboards under
\\fI/leaderboards/v1/\\fR. It runs without the game and links no display or
sound library.
.PP
It serves until SIGINT or SIGTERM and prints one line,
\\fBserving\\fR \\fIFOLDER\\fR \\fBat\\fR \\fIURL\\fR, once it listens. The package runs it
as the systemd service \\fBvelora\\-server\\fR, under a user of its own, with
its state in \\fI/var/lib/velora\\-server\\fR; enable it with
\\fBsystemctl enable \\-\\-now velora\\-server\\fR.
.SH OPTIONS
${options}.SH CONFIGURATION
One JSON object; every key is optional. Relative paths are taken from the
folder of the configuration file. An unknown key, a wrong type or a value out
of range stops the server with a line that names the key.
${settings}.PP
The keys of \\fBlimits\\fR:
${limits}.SH EXIT STATUS
.TP
.B 0
Stopped by SIGINT or SIGTERM.
.TP
.B 1
A leaderboard store, key file or port it cannot open.
.TP
.B 2
An option or a configuration it cannot take.
.SH ENVIRONMENT
.TP
.B SPDLOG_LEVEL
The least level of the log on standard error: \\fBtrace\\fR, \\fBdebug\\fR (which
adds the access log), \\fBinfo\\fR (the default), \\fBwarn\\fR, \\fBerror\\fR,
\\fBcritical\\fR or \\fBoff\\fR.
.SH FILES
.TP
\\fI/etc/velora\\-server/server.json\\fR
The configuration the service starts with.
.TP
\\fI/var/lib/velora\\-server\\fR
The service's state: the key file players' tokens derive from and the SQLite
leaderboard store.
.TP
\\fI/usr/share/velora\\-server/served\\fR
The served content, generated when the game is built.
.TP
\\fI/usr/lib/systemd/system/velora\\-server.service\\fR
The service.
.SH SEE ALSO
.BR velora (6),
.BR redis\\-server (1),
.BR nginx (8),
.BR systemctl (1)
")
