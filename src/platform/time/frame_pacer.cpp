#include "platform/time/frame_pacer.hpp"

#include <thread>

namespace velora::platform {

double FramePacer::wait_next_frame(int target_fps) {
  const auto frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / (target_fps > 0 ? target_fps : 120)));
  const auto due = last_ + frame;
  // Sleep most of the gap, then yield-spin the last millisecond: sleep_until
  // alone overshoots by up to a scheduler tick.
  if (due - Clock::now() > std::chrono::milliseconds(2)) {
    std::this_thread::sleep_until(due - std::chrono::milliseconds(1));
  }
  while (Clock::now() < due) std::this_thread::yield();
  const auto now = Clock::now();
  // Measured from the last return, not from when that frame was due: a frame
  // that came late would otherwise count its lateness twice, and the game
  // clock would run ahead of the music on a busy machine.
  const double elapsed = std::chrono::duration<double>(now - returned_).count();
  returned_ = now;
  // After a long stall, pace from now rather than trying to catch up.
  last_ = (now - due > frame) ? now : due;
  return elapsed;
}

}  // namespace velora::platform
