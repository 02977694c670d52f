// Holds a realtime loop to the frame-rate target: sleeps away what is left of
// each frame and reports the real time the frame took.
#pragma once

#include <chrono>

namespace velora::platform {

class FramePacer {
 public:
  FramePacer() : last_(Clock::now()), returned_(last_) {}
  // Waits until 1/target_fps has passed since the previous call; returns the
  // seconds that actually passed.
  double wait_next_frame(int target_fps);

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_;      // when the last frame was due
  Clock::time_point returned_;  // when the last call returned
};

}  // namespace velora::platform
