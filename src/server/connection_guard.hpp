// The content server's guard over its open connections: admission against
// the total and per-address limits, and the request deadline that drops a
// client trickling its request however slowly it sends (the HTTP library's
// own timeout restarts on every byte, so it cannot do this).
//
// Only a connection busy with a request (received, being answered) holds its
// place. One still waiting for a whole request, a trickler or an idle
// kept-alive one, gives its place up when a newcomer meets a limit: the one
// that has waited longest goes. So no number of idle or trickling sockets can
// lock anyone out, and every address shares loopback safely.
//
// A watcher thread checks the deadlines a few times a second and shuts an
// overdue socket down, which makes the library close it. The same thread
// runs deferred tasks (`later`), which the slow-body fault uses to resume a
// paused reply.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/server_limits.hpp"

namespace velora::platform {

class ConnectionGuard {
 public:
  using Clock = std::chrono::steady_clock;

  // One open connection, as long as the server keeps it.
  struct Connection {
    int fd = -1;
    std::string address;  // the peer's IP address
    bool admitted = false;
    bool capped = true;                   // counted against its address's limit
    bool evicted = false;                 // made way for a newcomer: no longer counted (under the guard's lock)
    std::atomic<int64_t> deadline_ns{0};  // steady-clock time; 0 while no request is awaited
    // Since when a whole request is awaited; 0 while one is being answered.
    // Cleared by whoever claims it first: the request, or an eviction.
    std::atomic<int64_t> waiting_since_ns{0};
    std::list<Connection*>::iterator self;
  };

  explicit ConnectionGuard(const ServerLimits& limits);
  ~ConnectionGuard();  // stops the watcher; runs no task still pending
  ConnectionGuard(const ConnectionGuard&) = delete;
  ConnectionGuard& operator=(const ConnectionGuard&) = delete;

  // A new connection: admitted when both limits allow it, once the longest
  // waiting connection in the way (of its address, or of all) has been shut
  // down to make room. Refused only when every place in the way is busy (a
  // refused one is tracked too, until its socket closes). Its first
  // request's clock starts.
  // A trusted proxy's connections (`per_address_cap` false) carry many
  // clients, so only the total limit applies to them.
  Connection* opened(int fd, std::string address, bool per_address_cap = true);
  // The connection's socket is about to close.
  void closed(Connection* c);
  // The request is all in: no deadline while it is answered.
  static void request_received(Connection& c);
  // The reply is sent: the next request on this connection has the idle
  // timeout plus the deadline to arrive in full.
  void reply_sent(Connection& c);

  // Runs `task` on the watcher thread at `when`; false (and nothing runs)
  // once `run_pending_now` has been called.
  bool later(Clock::time_point when, std::function<void()> task);
  // Runs every pending task at once and refuses new ones: the server calls
  // this before it stops, so no reply stays paused.
  void run_pending_now();

  uint64_t dropped() const { return dropped_; }
  uint64_t refused() const { return refused_; }
  uint64_t evicted() const { return evicted_; }

 private:
  void watch();
  // Shuts down the admitted connection that has waited longest for a
  // request, of `address` or of any address when null; false when all are busy.
  bool evict_longest_waiting(const std::string* address);
  // One admitted connection of `address` fewer (under the lock).
  void forget_one_of(const std::string& address);

  const ServerLimits limits_;
  const int64_t head_ns_;
  const int64_t next_request_ns_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::list<Connection*> open_;
  std::unordered_map<std::string, int> per_address_;  // admitted connections by address
  int admitted_ = 0;
  std::vector<std::pair<Clock::time_point, std::function<void()>>> tasks_;
  bool tasks_closed_ = false;
  bool stopping_ = false;
  std::atomic<uint64_t> dropped_{0};
  std::atomic<uint64_t> refused_{0};
  std::atomic<uint64_t> evicted_{0};
  std::thread watcher_;
};

}  // namespace velora::platform
