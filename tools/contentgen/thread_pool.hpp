// A small fixed-size pool of worker threads for the content generator.
//
// Every picture and sound is independent of the others, so the generator
// submits one task per file and waits for all of them. A task that throws
// does not take the pool down: the first exception is kept and rethrown by
// wait(), once every task has finished.
//
// A task may say how many megabytes it holds while it runs. The pool keeps
// the sum of the running tasks' megabytes within its memory budget: a worker
// passes over a task that does not fit and takes the first one behind it
// that does (the light ones always fit), so fifteen workers hold a few long
// songs at a time instead of every song at once, and are never idle while
// something fits. A task bigger than the whole budget runs alone among the
// big ones. When a weighed task ends, the heaps hand its freed pages back to
// the system, so the budget is what the process holds. Which worker runs
// what changes nothing in what a task writes.
#pragma once

#include <malloc.h>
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
  explicit ThreadPool(unsigned n, std::size_t budget_mb = kDefaultBudgetMb) : budget_mb_(budget_mb) {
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

  // What the generator's weighed tasks may hold at once: two long songs.
  static constexpr std::size_t kDefaultBudgetMb = 400;

  // Queues a task that holds about `mb` megabytes while it runs; tasks may
  // themselves submit further tasks.
  void submit(std::function<void()> task, std::size_t mb = 0) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({std::move(task), mb});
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
  struct Task {
    std::function<void()> run;
    std::size_t mb = 0;
  };

  // The first queued task that fits beside the running ones, or end().
  std::deque<Task>::iterator next_fitting() {
    return std::find_if(queue_.begin(), queue_.end(), [this](const Task& t) {
      return t.mb == 0 || running_mb_ == 0 || running_mb_ + t.mb <= budget_mb_;
    });
  }

  void work() {
    for (;;) {
      Task task;
      {
        std::unique_lock lock(mutex_);
        std::deque<Task>::iterator next;
        task_ready_.wait(lock, [&] {
          next = next_fitting();
          return next != queue_.end() || (stopping_ && queue_.empty());
        });
        if (next == queue_.end()) return;
        task = std::move(*next);
        queue_.erase(next);
        running_mb_ += task.mb;
      }
      std::exception_ptr error;
      try {
        task.run();
      } catch (...) {
        error = std::current_exception();
      }
      // Else each heap keeps the pages of the biggest tasks it served.
      if (task.mb > 0) malloc_trim(0);
      std::lock_guard lock(mutex_);
      running_mb_ -= task.mb;
      // A big task's end may let a waiting one fit.
      if (task.mb > 0) task_ready_.notify_all();
      if (error && !first_error_) first_error_ = error;
      if (--unfinished_ == 0) all_done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable task_ready_;
  std::condition_variable all_done_;
  std::deque<Task> queue_;
  const std::size_t budget_mb_;
  std::size_t running_mb_ = 0;
  std::size_t unfinished_ = 0;
  std::exception_ptr first_error_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace contentgen
