/*
 * Runs each job on a thread of its own and joins finished ones on a later call, with one mutex
 * guarding the list of slots.
 */
#include "platform/services/background_jobs.hpp"

namespace velora::platform {

void BackgroundJobs::run(std::function<void()> job) {
  std::list<Slot> finished;
  {
    std::lock_guard lock(mutex_);
    for (auto it = slots_.begin(); it != slots_.end();) {
      auto next = std::next(it);
      if (it->finished) finished.splice(finished.end(), slots_, it);
      it = next;
    }
    slots_.emplace_back();
    Slot& slot = slots_.back();
    slot.thread = std::thread([this, &slot, job = std::move(job)] {
      job();
      if (at_thread_end_) at_thread_end_();
      std::lock_guard done(mutex_);
      slot.finished = true;
    });
  }
  for (Slot& s : finished) s.thread.join();
}

void BackgroundJobs::wait() {
  std::list<Slot> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(slots_);
  }
  // Joined without the lock, which a running job still needs to mark its slot. The swap moves list
  // nodes without relocating them, so the slot references held by the threads stay good.
  for (Slot& s : all) s.thread.join();
}

}  // namespace velora::platform
