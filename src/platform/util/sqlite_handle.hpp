// Owning handles of an SQLite connection and statement, shared by the store,
// the local leaderboards and the server's leaderboard store: a connection is
// closed and a statement finalized when its handle goes.
#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace velora::platform {

struct SqliteRelease {
  void operator()(sqlite3* connection) const;
  void operator()(sqlite3_stmt* statement) const;
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteRelease>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteRelease>;

}  // namespace velora::platform
