// A content server with the shared leaderboards mounted, as a configuration
// describes it: what velora-server runs, and the game for --serve.
#pragma once

#include <memory>

#include "server/content_server.hpp"
#include "server/leaderboard/leaderboard_service.hpp"
#include "server/server_config.hpp"

namespace velora::platform {

// The content server's part of a configuration, with `leaderboards`
// mounted unless null (the service must outlive the server).
Result<ContentServerDef> content_server_def(const ServerConfig& config, LeaderboardService* leaderboards);

struct RunningServer {
  std::unique_ptr<LeaderboardService> leaderboards;  // declared first: it outlives the server
  std::unique_ptr<ContentServer> content;
};

// Opens the leaderboards, then serves; an error when either cannot start.
Result<RunningServer> start_server(const ServerConfig& config);

}  // namespace velora::platform
