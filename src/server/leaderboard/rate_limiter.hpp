// How often one key (a player, a client address) may act: at most `limit`
// times in any window of `window` (a sliding log of the last `limit`
// moments per key). Safe from several threads. Keys that have been quiet for
// a whole window are forgotten, so the table stays as large as the set of
// recently active keys.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velora::platform {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  RateLimiter(int limit, Clock::duration window, Now now = Clock::now);

  // Counts one action of `key` and says whether it is allowed. A refused
  // action is not counted, so a client that keeps trying is let in again
  // once its window has moved on.
  bool allow(std::string_view key);
  // When `key` may act again (zero when it may now).
  Clock::duration wait_for(std::string_view key);

 private:
  void forget_quiet(Clock::time_point now);

  const int limit_;
  const Clock::duration window_;
  Now now_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
  Clock::time_point last_sweep_{};
};

}  // namespace velora::platform
