// Picks the leaderboard backend from one address, as the configuration's
// leaderboard_store or `--leaderboard-store` gives it: "redis://HOST:PORT[/DB]"
// for Redis, "sqlite:PATH" or any other text names a SQLite file, and empty
// means the SQLite file in the server's state folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "server/leaderboard/board_store.hpp"

namespace velora::platform {

inline constexpr const char* kBoardStoreFile = "shared-leaderboards.sqlite3";

// `connections`: as many as the server has threads, so that no request
// waits for another's to come back from the store.
Result<std::unique_ptr<BoardStore>> open_board_store(std::string_view where, const std::filesystem::path& data_dir,
                                                     size_t connections = 8);

}  // namespace velora::platform
