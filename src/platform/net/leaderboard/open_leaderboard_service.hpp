// The leaderboard service as a server runs it: its store (the address of
// `--leaderboard-store`, see open_board_store.hpp), its key and its limits
// and ceilings from the settings.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/net/leaderboard/leaderboard_service.hpp"
#include "platform/settings/settings.hpp"

namespace velora::platform {

Result<std::unique_ptr<LeaderboardService>> open_leaderboard_service(const Settings& settings,
                                                                     std::string_view store_address,
                                                                     const std::filesystem::path& data_dir);

}  // namespace velora::platform
