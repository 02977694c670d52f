// The file behind the local leaderboards: every reported score with its
// moment, and the best score of each board.
//
// One SQLite file (WAL, synchronous=NORMAL, like the store). The history of a
// board keeps its newest kHistoryKept scores; the best is kept apart, so
// trimming the history never loses it. Every statement is prepared once and
// bound, never built from text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/store/store_database.hpp"
#include "platform/time/wall_clock.hpp"
#include "platform/util/result.hpp"

namespace velora::platform {

struct LeaderboardScore {
  int64_t score = 0;
  WallTime at{};
};

class LeaderboardsDb {
 public:
  static constexpr int kHistoryKept = 100;

  // Opens or creates `file` (its folder must exist). A file that is not a
  // sound leaderboards database is moved aside and a fresh one started.
  static Result<std::unique_ptr<LeaderboardsDb>> open(const std::filesystem::path& file);
  // A database that lives only as long as the process.
  static Result<std::unique_ptr<LeaderboardsDb>> in_memory();

  // Adds the score to the history and raises the best when it is higher.
  Status add(std::string_view board, int64_t score, WallTime at);
  std::optional<LeaderboardScore> best(std::string_view board) const;
  // Newest first, at most `limit`.
  std::vector<LeaderboardScore> recent(std::string_view board, int limit) const;

 private:
  explicit LeaderboardsDb(SqliteConnection connection) : connection_(std::move(connection)) {}
  static Result<std::unique_ptr<LeaderboardsDb>> open_at(const char* location, bool* corrupt);
  Status run(sqlite3_stmt* statement, const char* what);

  // Declared first, so that the statements are finalized before it closes.
  SqliteConnection connection_;
  SqliteStatement begin_, commit_, rollback_;
  SqliteStatement insert_score_, raise_best_, trim_history_;
  SqliteStatement select_best_, select_recent_;
};

}  // namespace velora::platform
