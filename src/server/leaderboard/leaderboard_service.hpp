// The shared leaderboard service: a JSON API mounted on the content server
// under "/leaderboards/v1" (docs/leaderboards.md gives every call with curl).
//
//   POST /players                      {"name":"Mina","registration":KEY} → 201 id, token, tag;
//                                      the same KEY again → 200 and the same player
//   POST /boards/BOARD/scores          {"player":ID,"board":BOARD,"score":N},
//                                      signed: x-velora-signature: hex(HMAC-SHA256(token, body))
//   GET  /boards/BOARD/top?n=10        ranks 1…n (n ≤ 100), with names
//   GET  /boards/BOARD/players/ID      the player's rank with 5 entries above and below
//   GET  /players/ID/bests             the player's best on every board
//
// Boards are the keys of the ceilings table (the ceilings file, server_config.hpp);
// a score outside 0…ceiling is 422. A bad or missing signature is 401; more
// than `per_player` submissions a minute from one player, or `per_address`
// from one client address, is 429 with Retry-After; malformed JSON is 400; a
// name outside the rules 422. Only a better score replaces a player's best,
// so sending the same score again is harmless (the game's retries rely on
// it), and one that changes nothing (a replay) spends no allowance. Tokens are derived from the server key and never
// stored or logged. Safe to call from the server's threads at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "server/api_route.hpp"
#include "server/leaderboard/allowances.hpp"
#include "server/leaderboard/board_store.hpp"

namespace velora::platform {

inline constexpr const char* kLeaderboardPrefix = "/leaderboards/v1";

struct LeaderboardLimits {
  int per_player = 10;     // submissions a minute
  int per_address = 100;   // submissions a minute
  int registrations = 20;  // new players a minute per client address
  int max_top = 100;
  int reach = 5;  // entries shown above and below a player's rank
  // How long a top-N page may be answered again from memory; 0: never.
  std::chrono::milliseconds top_cache{0};
};

struct LeaderboardServiceDef {
  std::shared_ptr<BoardStore> store;
  std::string server_key;
  std::map<std::string, int64_t> ceilings;  // board → best score the game can give
  LeaderboardLimits limits;
  MemoryAllowances::Now now = MemoryAllowances::Clock::now;
};

// Top-N pages as they were answered, for LeaderboardLimits::top_cache.
class TopCache {
 public:
  using Clock = MemoryAllowances::Clock;
  std::optional<ApiReply> find(const std::string& key, Clock::time_point now, Clock::duration life);
  void keep(const std::string& key, Clock::time_point now, const ApiReply& reply);

 private:
  std::mutex mutex_;
  std::map<std::string, std::pair<Clock::time_point, ApiReply>, std::less<>> pages_;
};

class LeaderboardService {
 public:
  explicit LeaderboardService(LeaderboardServiceDef def);

  ApiReply handle(const ApiRequest& request);
  // The route to mount on a content server; the service must outlive it.
  ApiRoute route();

  // The token of a player id, as registration gave it.
  std::string token_of(std::string_view player) const;
  // What a restart of the store would lose (BoardStore::durability_gap).
  std::string durability_gap() const { return def_.store->durability_gap(); }

 private:
  ApiReply register_player(const ApiRequest& r);
  ApiReply registered(int status, const LeaderboardPlayer& player) const;
  ApiReply submit(const ApiRequest& r, const std::string& board);
  ApiReply top(const ApiRequest& r, const std::string& board);
  ApiReply around(const std::string& board, const std::string& player);
  ApiReply bests(const std::string& player);
  // The store's shared allowances, else this process's.
  Allowances& allowances();
  // Charges `allowance` alone: nullopt when it had room, else the reply.
  std::optional<ApiReply> refused_by(const Allowance& allowance);

  LeaderboardServiceDef def_;
  std::vector<std::string> boards_;
  MemoryAllowances memory_;
  TopCache top_cache_;
};

}  // namespace velora::platform
