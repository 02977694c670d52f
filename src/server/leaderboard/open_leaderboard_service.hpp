// The leaderboard service as a server runs it: its store (the address of
// `--leaderboard-store`, see open_board_store.hpp), its key (server_key.hpp)
// and its limits and ceilings as configured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "server/leaderboard/leaderboard_service.hpp"

namespace velora::platform {

struct LeaderboardSetup {
  std::string configured_key;  // empty: the key file in the data folder
  std::map<std::string, int64_t> ceilings;
  LeaderboardLimits limits;
};

Result<std::unique_ptr<LeaderboardService>> open_leaderboard_service(const LeaderboardSetup& setup,
                                                                     std::string_view store_address,
                                                                     const std::filesystem::path& data_dir);

}  // namespace velora::platform
