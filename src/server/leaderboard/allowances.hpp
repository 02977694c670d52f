// How often one key (a player, a client address) may act in a minute: the
// rate limits of the shared leaderboards.
//
// A charge names the allowances an action spends, in order. Each is counted
// when it has room; the first one without room stops the charge, and says
// when it will have room again, while the ones before it stay counted (so a
// player who is over the limit still spends their address's allowance, as
// every attempt from an address should). Safe from several threads.
//
// MemoryAllowances keeps the counts in the process, as a sliding log of the
// last `limit` moments of each key; keys that have been quiet for a whole
// window are forgotten. A store that several servers share may keep them
// itself (BoardStore::shared_allowances, Redis), so that every server
// counts against one allowance.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/util/result.hpp"

namespace velora::platform {

inline constexpr std::chrono::seconds kAllowanceWindow{60};

struct Allowance {
  std::string key;  // "sub:p:ID", "sub:a:ADDRESS", "reg:a:ADDRESS"
  int limit = 1;    // actions a window
};

struct Charge {
  bool allowed = true;
  std::chrono::seconds retry_after{0};  // when refused: the wait until there is room
};

class Allowances {
 public:
  virtual ~Allowances() = default;
  virtual Result<Charge> charge(std::span<const Allowance> allowances) = 0;
};

class MemoryAllowances final : public Allowances {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  explicit MemoryAllowances(Now now = Clock::now, Clock::duration window = kAllowanceWindow);

  Result<Charge> charge(std::span<const Allowance> allowances) override;

 private:
  void forget_quiet(Clock::time_point now);

  Now now_;
  const Clock::duration window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
  Clock::time_point last_sweep_{};
};

}  // namespace velora::platform
