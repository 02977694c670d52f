#include "server/connection_guard.hpp"

#include <sys/socket.h>

#include <algorithm>
#include <cmath>

namespace velora::platform {
namespace {
int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(ConnectionGuard::Clock::now().time_since_epoch()).count();
}

int64_t seconds_to_ns(double seconds) { return static_cast<int64_t>(std::max(0.0, seconds) * 1e9); }

// A refused connection has had its 503; it may send its request for this
// long (so that closing never resets a reply still unread), then it goes.
constexpr int64_t kRefusedGraceNs = 1'000'000'000;
}  // namespace

ConnectionGuard::ConnectionGuard(const ServerLimits& limits)
    : limits_(limits),
      head_ns_(seconds_to_ns(limits.head_deadline)),
      next_request_ns_(seconds_to_ns(limits.head_deadline) + seconds_to_ns(limits.idle_timeout)),
      watcher_([this] { watch(); }) {}

ConnectionGuard::~ConnectionGuard() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  watcher_.join();
}

ConnectionGuard::Connection* ConnectionGuard::opened(int fd, std::string address, bool per_address_cap) {
  auto* c = new Connection;
  c->fd = fd;
  c->address = std::move(address);
  c->capped = per_address_cap;
  const int64_t now = now_ns();
  c->deadline_ns = now + head_ns_;
  c->waiting_since_ns = now;
  std::lock_guard lock(mutex_);
  // A place freed at the address is one freed in all too.
  if (c->capped && per_address_[c->address] >= limits_.max_connections_per_address) {
    evict_longest_waiting(&c->address);
  } else if (admitted_ >= limits_.max_connections) {
    evict_longest_waiting(nullptr);
  }
  int uncounted = 0;
  int& from_address = c->capped ? per_address_[c->address] : uncounted;  // taken after eviction, which may erase
  c->admitted = admitted_ < limits_.max_connections && from_address < limits_.max_connections_per_address;
  if (c->admitted) {
    ++admitted_;
    ++from_address;
  } else {
    ++refused_;
    if (c->capped && from_address == 0) per_address_.erase(c->address);
    c->deadline_ns = std::min<int64_t>(c->deadline_ns, now + kRefusedGraceNs);
    c->waiting_since_ns = 0;
  }
  c->self = open_.insert(open_.end(), c);
  return c;
}

void ConnectionGuard::closed(Connection* c) {
  {
    std::lock_guard lock(mutex_);
    open_.erase(c->self);
    if (c->admitted && !c->evicted) {
      --admitted_;
      if (c->capped) forget_one_of(c->address);
    }
  }
  delete c;
}

void ConnectionGuard::forget_one_of(const std::string& address) {
  auto it = per_address_.find(address);
  if (--it->second == 0) per_address_.erase(it);
}

bool ConnectionGuard::evict_longest_waiting(const std::string* address) {
  for (;;) {
    Connection* longest = nullptr;
    int64_t longest_since = 0;
    for (Connection* c : open_) {
      const int64_t since = c->waiting_since_ns;
      if (!c->admitted || c->evicted || since == 0 || (address && c->address != *address)) continue;
      if (!longest || since < longest_since) {
        longest = c;
        longest_since = since;
      }
    }
    if (!longest) return false;
    // Its request may have come in since the scan: then it is busy and stays.
    if (!longest->waiting_since_ns.compare_exchange_strong(longest_since, 0)) continue;
    longest->evicted = true;
    longest->deadline_ns = 0;
    --admitted_;
    if (longest->capped) forget_one_of(longest->address);
    // As for a deadline: `closed` takes this lock, so the fd is still this connection's.
    ::shutdown(longest->fd, SHUT_RDWR);
    ++evicted_;
    return true;
  }
}

void ConnectionGuard::request_received(Connection& c) {
  c.waiting_since_ns = 0;
  c.deadline_ns = 0;
}

void ConnectionGuard::reply_sent(Connection& c) {
  const int64_t now = now_ns();
  c.deadline_ns = now + next_request_ns_;
  c.waiting_since_ns = now;
}

bool ConnectionGuard::later(Clock::time_point when, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (tasks_closed_) return false;
    tasks_.emplace_back(when, std::move(task));
  }
  wake_.notify_all();
  return true;
}

void ConnectionGuard::run_pending_now() {
  std::lock_guard lock(mutex_);
  tasks_closed_ = true;
  for (auto& [when, task] : tasks_) task();
  tasks_.clear();
}

void ConnectionGuard::watch() {
  // Deadlines are checked at a tenth of the shortest one (within 10–250 ms),
  // so a drop comes at most that late.
  const auto period = std::chrono::nanoseconds(std::clamp<int64_t>(head_ns_ / 10, 10'000'000, 250'000'000));
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    auto wake_at = Clock::now() + period;
    for (const auto& [when, task] : tasks_) wake_at = std::min(wake_at, when);
    wake_.wait_until(lock, wake_at);
    if (stopping_) break;
    // Tasks run under the lock, so run_pending_now never races with one.
    const auto now = Clock::now();
    for (size_t i = 0; i < tasks_.size();) {
      if (tasks_[i].first <= now) {
        tasks_[i].second();
        tasks_[i] = std::move(tasks_.back());
        tasks_.pop_back();
      } else {
        ++i;
      }
    }
    // The library reports a connection closed before it closes the socket,
    // and `closed` takes this lock: an fd shut down here is never reused.
    const int64_t t = now_ns();
    for (Connection* c : open_) {
      const int64_t deadline = c->deadline_ns;
      if (deadline != 0 && deadline <= t) {
        c->deadline_ns = 0;
        ::shutdown(c->fd, SHUT_RDWR);
        if (c->admitted && !c->evicted) ++dropped_;
      }
    }
  }
}

}  // namespace velora::platform
