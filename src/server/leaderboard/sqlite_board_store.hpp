// The embedded backend of the shared leaderboards: one SQLite file.
//
// WAL journal with synchronous=NORMAL: a submission is committed before the
// call returns, so a killed server loses nothing it answered; a power cut can
// at worst roll back the last commits (docs/leaderboards.md). Submissions that
// arrive together share one commit, and the log is copied back into the file
// by a thread of the store's own, never inside a request. A page of a board is
// one walk of an index on (board, score, player); a rank adds up a table of
// how many players each band of about a thousand entries holds above the
// player's band, then counts within the band. Bands are cut by population,
// not by score, so a rank stays fast at a million players however the scores
// crowd (one score for everybody included). Each of the server's threads
// leases a connection of its own; writes take turns in the process, and
// another process on the same file waits for its lock.
#pragma once

#include <filesystem>
#include <memory>

#include "server/leaderboard/board_store.hpp"

namespace velora::platform {

// Opens or creates `file` (its folder must exist) with room for `connections`
// callers at once.
Result<std::unique_ptr<BoardStore>> open_sqlite_board_store(const std::filesystem::path& file, size_t connections = 8);

}  // namespace velora::platform
