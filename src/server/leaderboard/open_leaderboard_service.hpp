// The leaderboard service as a server runs it, from its configuration: its
// store (open_board_store.hpp), its key (server_key.hpp), its boards and
// ceilings (the ceilings file) and its limits.
#pragma once

#include <memory>

#include "server/leaderboard/leaderboard_service.hpp"
#include "server/server_config.hpp"

namespace velora::platform {

Result<std::unique_ptr<LeaderboardService>> open_leaderboard_service(const ServerConfig& config);

}  // namespace velora::platform
