// A small fixed-size pool of worker threads for the content generator.
//
// Every picture and sound is independent of the others, so the generator
// submits one task per file and waits for all of them. A task that throws
// does not take the pool down: the first exception is kept and rethrown by
// wait(), once every task has finished.
#pragma once

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace contentgen {

class ThreadPool {
 public:
  // n == 0 picks one worker per processor this process may run on.
  explicit ThreadPool(unsigned n) {
    if (n == 0) n = usable_processors();
    workers_.reserve(n);
    for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
  }

  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  ~ThreadPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    task_ready_.notify_all();
    for (auto& worker : workers_) worker.join();
  }

  // Queues a task; tasks may themselves submit further tasks.
  void submit(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
      ++unfinished_;
    }
    task_ready_.notify_one();
  }

  // Blocks until every submitted task (including ones submitted by tasks)
  // has finished; rethrows the first exception a task threw. Call it from
  // outside the pool: a task that waits would wait for itself.
  void wait() {
    std::unique_lock lock(mutex_);
    all_done_.wait(lock, [this] { return unfinished_ == 0; });
    if (first_error_) std::rethrow_exception(std::exchange(first_error_, nullptr));
  }

  // Honours the affinity mask (taskset, containers), unlike hardware_concurrency.
  static unsigned usable_processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        task_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      std::exception_ptr error;
      try {
        task();
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard lock(mutex_);
      if (error && !first_error_) first_error_ = error;
      if (--unfinished_ == 0) all_done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable task_ready_;
  std::condition_variable all_done_;
  std::deque<std::function<void()>> queue_;
  std::size_t unfinished_ = 0;
  std::exception_ptr first_error_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace contentgen
