// The embedded backend of the shared leaderboards: one SQLite file.
//
// WAL journal with synchronous=NORMAL: a submission is committed before the
// call returns, so a killed server loses nothing it answered; a power cut can
// at worst roll back the last commits (docs/leaderboards.md). A page of a
// board is one walk of an index on (board, score, player); a rank adds up a
// table of how many players score within each band of 1024 points above the
// player's band, then counts within the band, so it stays fast at a million
// players (unless most of them crowd into one band). Each of the server's
// threads leases a connection of its own; writes take turns in the process,
// and another process on the same file waits for its lock.
#pragma once

#include <filesystem>
#include <memory>

#include "server/leaderboard/board_store.hpp"

namespace velora::platform {

// Opens or creates `file` (its folder must exist) with room for `connections`
// callers at once.
Result<std::unique_ptr<BoardStore>> open_sqlite_board_store(const std::filesystem::path& file, size_t connections = 8);

}  // namespace velora::platform
