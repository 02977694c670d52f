/*
 * Frees SQLite objects for their handles; a connection with unfinalized statements closes once
 * they go.
 */
#include "platform/util/sqlite_handle.hpp"

#include <sqlite3.h>

namespace velora::platform {

void SqliteRelease::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
void SqliteRelease::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

}  // namespace velora::platform
