// A few connections shared by the server's threads: each caller leases one
// for the length of a call, and waits while all are out. Connections are made
// on demand, up to the capacity; a lease whose connection broke is dropped
// instead of returned, so the next caller makes a fresh one (a reconnect).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/util/result.hpp"

namespace velora::platform {

template <class Connection>
class ConnectionPool {
 public:
  using Factory = std::function<Result<std::unique_ptr<Connection>>()>;

  ConnectionPool(Factory make, size_t capacity) : make_(std::move(make)), capacity_(capacity) {}

  class Lease {
   public:
    Lease(ConnectionPool* pool, std::unique_ptr<Connection> c) : pool_(pool), connection_(std::move(c)) {}
    Lease(Lease&& other) noexcept
        : pool_(std::exchange(other.pool_, nullptr)), connection_(std::move(other.connection_)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (pool_) pool_->give_back(std::move(connection_));
    }
    Connection& operator*() { return *connection_; }
    Connection* operator->() { return connection_.get(); }
    // The connection is broken: close it instead of handing it on.
    void discard() { connection_.reset(); }

   private:
    ConnectionPool* pool_;  // null once moved from
    std::unique_ptr<Connection> connection_;
  };

  Result<Lease> lease() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || made_ < capacity_; });
    if (!idle_.empty()) {
      std::unique_ptr<Connection> c = std::move(idle_.back());
      idle_.pop_back();
      return Lease(this, std::move(c));
    }
    ++made_;
    lock.unlock();
    Result<std::unique_ptr<Connection>> made = make_();
    if (!made) {
      give_back(nullptr);
      return Error{made.error()};
    }
    return Lease(this, std::move(*made));
  }

 private:
  void give_back(std::unique_ptr<Connection> c) {
    {
      std::lock_guard lock(mutex_);
      if (c) idle_.push_back(std::move(c));
      else --made_;
    }
    returned_.notify_one();
  }

  Factory make_;
  size_t capacity_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  size_t made_ = 0;  // connections in existence, idle or leased
};

}  // namespace velora::platform
