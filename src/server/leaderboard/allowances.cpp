/*
 * Limits actions by the moments they happened: charge() sweeps quiet keys, drops expired moments
 * from each key it visits, then records the present or refuses, all under one mutex.
 */
#include "server/leaderboard/allowances.hpp"

namespace velora::platform {

MemoryAllowances::MemoryAllowances(Now now, Clock::duration window) : now_(std::move(now)), window_(window) {}

Result<Charge> MemoryAllowances::charge(std::span<const Allowance> allowances) {
  const Clock::time_point now = now_();
  std::lock_guard lock(mutex_);
  forget_quiet(now);
  for (const Allowance& a : allowances) {
    auto& moments = recent_[a.key];
    while (!moments.empty() && now - moments.front() >= window_) moments.pop_front();
    if (static_cast<int>(moments.size()) >= a.limit) {
      const Clock::time_point room = moments.empty() ? now + window_ : moments.front() + window_;
      // With a 60 s window and an oldest moment 59.4 s old, 0.6 s is left; rounding up gives 1, so
      // the client isn't told too short a wait.
      const auto left = std::chrono::ceil<std::chrono::seconds>(room - now);
      return Charge{false, std::max(left, std::chrono::seconds(1))};
    }
    moments.push_back(now);
  }
  return Charge{};
}

void MemoryAllowances::forget_quiet(Clock::time_point now) {
  if (now - last_sweep_ < window_) return;
  last_sweep_ = now;
  std::erase_if(recent_,
                [&](const auto& entry) { return entry.second.empty() || now - entry.second.back() >= window_; });
}

}  // namespace velora::platform
