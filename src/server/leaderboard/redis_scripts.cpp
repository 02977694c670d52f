/*
 * Builds the Lua texts run inside Redis and pairs each with the SHA-1 that names it there. The
 * charge and submit scripts are joined from a shared charging function and a short main part,
 * while the page script stands alone and charges nothing. Each accessor builds its script on first
 * call and then hands out the same object.
 */
#include "server/leaderboard/redis_scripts.hpp"

#include <openssl/sha.h>

#include <cstdio>

namespace velora::platform {
namespace {

// charge(at): counts ARGV[at], ARGV[at + 1] … pairs in order, each when it
// has room; the first without room is not counted and stops the charge.
constexpr std::string_view kCharge = R"lua(
local function charge(at)
  local now = tonumber(redis.call('TIME')[1])
  local width = tonumber(ARGV[at - 1])
  local window = math.floor(now / width)
  for i = at, #ARGV, 2 do
    local key = ARGV[at - 2] .. 'rl:' .. ARGV[i] .. ':' .. window
    local n = redis.call('INCR', key)
    if n == 1 then redis.call('EXPIRE', key, width * 2) end
    if n > tonumber(ARGV[i + 1]) then
      redis.call('DECR', key)
      return (window + 1) * width - now
    end
  end
  return 0
end
)lua";

// With 60-second windows at time 130, the window is 2 and a refusal returns 3 * 60 - 130 = 50.
constexpr std::string_view kChargeMain = R"lua(
return charge(3)
)lua";

// Unknown players and scores that don't beat the best, ties included, return before charge, so
// they use no allowance. ZADD comes last, so a refused submission leaves the board untouched.
constexpr std::string_view kSubmitMain = R"lua(
if redis.call('HEXISTS', KEYS[1], ARGV[1]) == 0 then return {0} end
local best = redis.call('ZSCORE', KEYS[2], ARGV[1])
if best and tonumber(best) >= tonumber(ARGV[2]) then return {1, best} end
local wait = charge(5)
if wait > 0 then return {2, wait} end
redis.call('ZADD', KEYS[2], ARGV[2], ARGV[1])
return {3, ARGV[2]}
)lua";

// Positions count from 0. The clamp matters because ZREVRANGE reads a negative index from the end:
// rank 1 with reach 3 gives 0 to 4.
constexpr std::string_view kPage = R"lua(
local first, last
if ARGV[1] == 'around' then
  local rank = redis.call('ZREVRANK', KEYS[1], ARGV[2])
  if not rank then return {-1} end
  first = math.max(0, rank - tonumber(ARGV[3]))
  last = rank + tonumber(ARGV[3])
else
  first = tonumber(ARGV[2])
  last = tonumber(ARGV[3])
end
local ranged = redis.call('ZREVRANGE', KEYS[1], first, last, 'WITHSCORES')
local out = {first}
for i = 1, #ranged, 2 do
  out[#out + 1] = ranged[i]
  out[#out + 1] = ranged[i + 1]
  out[#out + 1] = redis.call('HGET', KEYS[2], ranged[i]) or ''
end
return out
)lua";

RedisScript script(std::string text) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
  std::string hex;
  for (unsigned char byte : digest) {
    char pair[3];
    // The zero padding keeps two digits per byte, so 10 becomes "0a".
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  return {std::move(text), std::move(hex)};
}

}  // namespace

const RedisScript& redis_charge_script() {
  // kCharge goes first because a Lua local function must be defined before the code that calls it.
  static const RedisScript s = script(std::string(kCharge) + std::string(kChargeMain));
  return s;
}

const RedisScript& redis_submit_script() {
  static const RedisScript s = script(std::string(kCharge) + std::string(kSubmitMain));
  return s;
}

const RedisScript& redis_page_script() {
  static const RedisScript s = script(std::string(kPage));
  return s;
}

}  // namespace velora::platform
