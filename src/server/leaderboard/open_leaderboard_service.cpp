/*
 * Builds the service from its parts in the order ceilings, key, store, and returns the first error
 * it meets, so a failure in the ceilings ends the call before a key is loaded or created and
 * before a store is opened.
 */
#include "server/leaderboard/open_leaderboard_service.hpp"

#include "server/leaderboard/open_board_store.hpp"
#include "server/leaderboard/server_key.hpp"

namespace velora::platform {

Result<std::unique_ptr<LeaderboardService>> open_leaderboard_service(const ServerConfig& config) {
  Result<std::map<std::string, int64_t>> ceilings = load_ceilings(config.ceilings_or_default());
  if (!ceilings) return Error{ceilings.error()};
  Result<std::string> key = load_or_create_server_key(config.key, config.key_file_or_default());
  if (!key) return Error{key.error()};
  Result<std::unique_ptr<BoardStore>> store = open_board_store(config.leaderboard_store, config.state_dir,
                                                               static_cast<size_t>(config.threads));
  if (!store) return Error{store.error()};
  LeaderboardServiceDef def;
  // The unique_ptr becomes the shared_ptr that the definition holds; store, key and ceilings are
  // moved out.
  def.store = std::move(*store);
  def.server_key = std::move(*key);
  def.ceilings = std::move(*ceilings);
  def.limits = config.leaderboard;
  return std::make_unique<LeaderboardService>(std::move(def));
}

}  // namespace velora::platform
