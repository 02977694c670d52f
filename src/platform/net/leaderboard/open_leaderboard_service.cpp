/*
 * Builds the service step by step, the server key first and the store second; a failure in either
 * returns its error and nothing after it is opened. Both are then moved into the definition with
 * the ceilings and rates from the settings.
 */
#include "platform/net/leaderboard/open_leaderboard_service.hpp"

#include "platform/net/leaderboard/open_board_store.hpp"
#include "platform/net/leaderboard/server_key.hpp"

namespace velora::platform {

Result<std::unique_ptr<LeaderboardService>> open_leaderboard_service(const Settings& settings,
                                                                     std::string_view store_address,
                                                                     const std::filesystem::path& data_dir) {
  Result<std::string> key = load_or_create_server_key(settings.leaderboard_key, data_dir);
  if (!key) return Error{key.error()};
  Result<std::unique_ptr<BoardStore>> store = open_board_store(store_address, data_dir);
  if (!store) return Error{store.error()};
  LeaderboardServiceDef def;
  def.store = std::move(*store);
  def.server_key = std::move(*key);
  def.ceilings = settings.leaderboard_ceilings;
  // max_top and reach are not set here and keep the defaults of LeaderboardLimits.
  def.limits.per_player = settings.leaderboard_player_rate;
  def.limits.per_address = settings.leaderboard_address_rate;
  def.limits.registrations = settings.leaderboard_register_rate;
  return std::make_unique<LeaderboardService>(std::move(def));
}

}  // namespace velora::platform
