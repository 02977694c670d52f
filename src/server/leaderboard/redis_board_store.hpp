// The shared backend of the leaderboards: Redis sorted sets, so that several
// server processes behind a load balancer keep one set of boards.
//
// A board is one sorted set of player → best score, written with ZADD … GT
// (only a higher score replaces a best) and read with ZREVRANK and ZREVRANGE
// … WITHSCORES. Each board's keys carry the board in one hash tag
// ("velora:lb:{Leaderboard3}:bests"), and the players' hashes (ids, names,
// registrations) share the tag "{players}", so Redis Cluster can spread
// boards over its nodes while each board stays on one. Client data only ever
// travels as separate command arguments (redisCommandArgv), never inside a
// command string.
//
// Durability is Redis's: run it with the append-only file (appendonly yes)
// so that a restarted Redis keeps every score it acknowledged.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "server/leaderboard/board_store.hpp"

namespace velora::platform {

struct RedisAddress {
  std::string host;
  int port = 6379;
  int database = 0;  // SELECTed on every connection
};

// "redis://HOST:PORT/DB" (the port and the database may be left out).
Result<RedisAddress> parse_redis_address(std::string_view url);

struct RedisBoardStoreDef {
  RedisAddress address;
  std::string key_prefix = "velora:";  // several deployments (or tests) can share one Redis
  size_t connections = 8;
  double timeout_seconds = 2;  // to connect, and for each reply
};

// Connects once to show that Redis answers; later broken connections are
// made again on the next call.
Result<std::unique_ptr<BoardStore>> open_redis_board_store(RedisBoardStoreDef def);

}  // namespace velora::platform
