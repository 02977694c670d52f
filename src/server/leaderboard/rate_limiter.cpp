/*
 * Keeps a queue of allowed moments per key under one mutex: allow() drops the expired ones and
 * appends, wait_for() just reads.
 */
#include "server/leaderboard/rate_limiter.hpp"

namespace velora::platform {

RateLimiter::RateLimiter(int limit, Clock::duration window, Now now)
    : limit_(limit), window_(window), now_(std::move(now)) {}

bool RateLimiter::allow(std::string_view key) {
  const Clock::time_point now = now_();
  std::lock_guard lock(mutex_);
  // Swept before the reference below is taken, since erasing this key's entry afterwards would
  // leave it dangling.
  forget_quiet(now);
  auto& moments = recent_[std::string(key)];
  while (!moments.empty() && now - moments.front() >= window_) moments.pop_front();
  if (static_cast<int>(moments.size()) >= limit_) return false;
  moments.push_back(now);
  return true;
}

RateLimiter::Clock::duration RateLimiter::wait_for(std::string_view key) {
  const Clock::time_point now = now_();
  std::lock_guard lock(mutex_);
  auto found = recent_.find(std::string(key));
  if (found == recent_.end() || static_cast<int>(found->second.size()) < limit_) return {};
  // The oldest moment frees the next place: with a 60 s window and a front 45 s old, 15 s are
  // left.
  const Clock::duration left = found->second.front() + window_ - now;
  return left > Clock::duration::zero() ? left : Clock::duration::zero();
}

void RateLimiter::forget_quiet(Clock::time_point now) {
  if (now - last_sweep_ < window_) return;
  last_sweep_ = now;
  std::erase_if(recent_,
                [&](const auto& entry) { return entry.second.empty() || now - entry.second.back() >= window_; });
}

}  // namespace velora::platform
