#include "server/leaderboard/open_leaderboard_service.hpp"

#include "server/leaderboard/open_board_store.hpp"
#include "server/leaderboard/server_key.hpp"

namespace velora::platform {

Result<std::unique_ptr<LeaderboardService>> open_leaderboard_service(const LeaderboardSetup& setup,
                                                                     std::string_view store_address,
                                                                     const std::filesystem::path& data_dir) {
  Result<std::string> key = load_or_create_server_key(setup.configured_key, data_dir);
  if (!key) return Error{key.error()};
  Result<std::unique_ptr<BoardStore>> store = open_board_store(store_address, data_dir);
  if (!store) return Error{store.error()};
  LeaderboardServiceDef def;
  def.store = std::move(*store);
  def.server_key = std::move(*key);
  def.ceilings = setup.ceilings;
  def.limits = setup.limits;
  return std::make_unique<LeaderboardService>(std::move(def));
}

}  // namespace velora::platform
