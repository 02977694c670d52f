#include "server/leaderboard/open_board_store.hpp"

#include "server/leaderboard/redis_board_store.hpp"
#include "server/leaderboard/sqlite_board_store.hpp"

namespace velora::platform {

Result<std::unique_ptr<BoardStore>> open_board_store(std::string_view where, const std::filesystem::path& data_dir,
                                                     size_t connections) {
  if (where.starts_with("redis://")) {
    auto address = parse_redis_address(where);
    if (!address) return Error{address.error()};
    return open_redis_board_store({.address = *address, .connections = connections});
  }
  // The scheme is seven characters long; a bare "sqlite:" leaves nothing behind it and so means
  // the default file, just as an empty address does.
  if (where.starts_with("sqlite:")) where.remove_prefix(7);
  const std::filesystem::path file = where.empty() ? data_dir / kBoardStoreFile : std::filesystem::path(where);
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return open_sqlite_board_store(file, connections);
}

}  // namespace velora::platform
