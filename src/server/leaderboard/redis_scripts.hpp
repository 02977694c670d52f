// The Lua scripts the Redis store runs, so that a submission, a page of a
// board and a charge of the rate limits each take one round trip (EVALSHA,
// falling back to EVAL when Redis has not seen the script yet, as after a
// restart). Each returns a flat array that redis_board_store.cpp reads.
//
// The rate-limit counters are one key per allowance and window,
// "<prefix>rl:<allowance key>:<window number>", counted with INCR and given
// an expiry of two windows, on Redis's own clock (TIME), so that every
// server sharing the Redis shares one count. The scripts build these keys
// themselves, which a Redis Cluster would refuse: the store is for one Redis
// (with replicas), not a cluster.
#pragma once

#include <string>
#include <string_view>

namespace velora::platform {

struct RedisScript {
  std::string text;
  std::string sha1;  // lower-case hex, as EVALSHA takes it
};

// ARGV: prefix, window seconds, then allowance key and limit pairs.
// Returns 0 when every allowance had room, else the seconds until there is.
const RedisScript& redis_charge_script();

// KEYS: players hash, board; ARGV: player, score, prefix, window seconds,
// allowance pairs. Returns {0} for an unknown player, {1, best} when the
// score changes nothing, {2, seconds} when an allowance had no room, and
// {3, score} when the score became the best.
const RedisScript& redis_submit_script();

// KEYS: board, players hash. ARGV: "top", first, last, or "around",
// player, reach. Returns {first position, id, score, name#tag, …}, or {-1}
// when the player has no score on the board.
const RedisScript& redis_page_script();

}  // namespace velora::platform
