// What velora-server is told by its operator: one JSON file (docs/server.md),
// every key optional, relative paths taken from the file's own folder.
//
//   {"host": "127.0.0.1", "port": 47800, "threads": 8,
//    "served": "served", "state_dir": "state",
//    "leaderboard_store": "sqlite:state/shared-leaderboards.sqlite3",   or "redis://127.0.0.1:6379/0"
//    "key_file": "state/leaderboard-server.key",
//    "ceilings": "served/leaderboards/ceilings.json",
//    "trusted_proxies": ["127.0.0.1", "10.0.0.0/8"],
//    "limits": {"max_connections": 1024, "max_connections_per_address": 64,
//               "head_deadline": 10, "idle_timeout": 10, "submissions_per_player": 10,
//               "submissions_per_address": 100, "registrations_per_address": 20,
//               "top_cache": 1}}
//
// Unlike the game's settings, a server's configuration is strict: an unknown
// key, a wrong type or a value out of range is an error naming it, so a typo
// never leaves a server running on a limit its operator did not mean.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/result.hpp"
#include "server/leaderboard/leaderboard_service.hpp"
#include "server/server_limits.hpp"

namespace velora::platform {

inline constexpr const char* kCeilingsFile = "leaderboards/ceilings.json";  // in the served folder

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 47800;  // 0: the system picks a free port
  int threads = 8;
  std::filesystem::path served;  // the folder served
  std::filesystem::path state_dir = ".";
  // "sqlite:PATH" or "redis://HOST:PORT[/DB]"; empty: the SQLite file in state_dir.
  std::string leaderboard_store;
  std::filesystem::path key_file;  // empty: leaderboard-server.key in state_dir
  std::string key;                 // the secret itself instead of a key file (not recommended)
  std::filesystem::path ceilings;  // empty: kCeilingsFile in the served folder
  std::vector<std::string> trusted_proxies;
  ServerLimits limits;
  // A top-N page is answered from memory for up to a second: the board a
  // crowd looks at costs the store once a second, not once a request.
  LeaderboardLimits leaderboard{.top_cache = std::chrono::milliseconds(1000)};

  std::filesystem::path key_file_or_default() const;
  std::filesystem::path ceilings_or_default() const;
};

// `base` is the folder relative paths are taken from.
Result<ServerConfig> parse_server_config(std::string_view json_text, const std::filesystem::path& base);
Result<ServerConfig> load_server_config(const std::filesystem::path& file);

// The boards and their ceilings: a JSON object of board name → the best
// score the game can give, as the content generator writes it.
Result<std::map<std::string, int64_t>> load_ceilings(const std::filesystem::path& file);

}  // namespace velora::platform
