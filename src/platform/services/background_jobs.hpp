// Work that must not run on the frame (encoding, file writes, fsync), each
// job on its own short-lived thread. Finished threads are reaped on the next
// run(); wait() and the destructor join them all. `at_thread_end` runs on
// each job's thread after the job (ImageCodec::end_thread, for jobs that
// encode).
#pragma once

#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace velora::platform {

class BackgroundJobs {
 public:
  explicit BackgroundJobs(std::function<void()> at_thread_end = {}) : at_thread_end_(std::move(at_thread_end)) {}
  ~BackgroundJobs() { wait(); }
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;

  void run(std::function<void()> job);
  // Blocks until every job has ended.
  void wait();

 private:
  struct Slot {
    std::thread thread;
    bool finished = false;  // guarded by mutex_
  };
  std::function<void()> at_thread_end_;
  std::mutex mutex_;
  std::list<Slot> slots_;
};

}  // namespace velora::platform
