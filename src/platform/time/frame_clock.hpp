// The frame clock: game time (scaled), unscaled time, frame delta and the
// frame-rate target.
//
// A realtime run feeds it the measured wall time between frames; a headless
// run feeds it exactly 1/target_fps every frame, so every clock that follows
// it is reproducible from the frame count. A delta is capped at max_delta so
// a stall never turns into a flood of catch-up steps.
#pragma once

#include <cstdint>

namespace velora::platform {

class FrameClock {
 public:
  // Seconds of game time since the program started (scaled by time_scale).
  double time() const { return time_; }
  // Seconds since the program started, never scaled.
  double unscaled_time() const { return unscaled_time_; }
  // Scaled seconds covered by the current frame.
  float delta() const { return delta_; }
  float unscaled_delta() const { return unscaled_delta_; }
  // Number of the current frame; the first frame is 1.
  uint64_t frame() const { return frame_; }

  float time_scale() const { return time_scale_; }
  void set_time_scale(float scale) { time_scale_ = scale < 0.f ? 0.f : scale; }
  int target_fps() const { return target_fps_; }
  void set_target_fps(int fps) { target_fps_ = fps > 0 ? fps : 120; }
  float fixed_delta() const { return fixed_delta_; }
  void set_fixed_delta(float seconds) { fixed_delta_ = seconds > 0.f ? seconds : 0.02f; }
  static constexpr float kMaxDelta = 0.1f;

  // The delta a headless frame covers.
  float headless_delta() const { return 1.f / static_cast<float>(target_fps_); }

  // Starts a new frame that covered `real_seconds` of unscaled time.
  void begin_frame(double real_seconds) {
    float d = static_cast<float>(real_seconds);
    if (!(d >= 0.f)) d = 0.f;  // also catches NaN
    if (d > kMaxDelta) d = kMaxDelta;
    ++frame_;
    unscaled_delta_ = d;
    delta_ = d * time_scale_;
    unscaled_time_ += d;
    time_ += delta_;
  }

 private:
  double time_ = 0;
  double unscaled_time_ = 0;
  float delta_ = 0;
  float unscaled_delta_ = 0;
  uint64_t frame_ = 0;
  float time_scale_ = 1;
  float fixed_delta_ = 0.02f;
  int target_fps_ = 120;
};

}  // namespace velora::platform
