// Puts the time of a tap's input event on the unscaled frame clock, which
// the song clock follows.
//
// Headless runs stamp events on the unscaled clock itself. A window stamps
// them on SDL's clock (milliseconds since SDL started), which runs beside
// the frame clock at an offset that grows whenever a frame delta is capped.
// An event delivered in a frame happened after the previous frame began, so
// each tap bounds the offset from below; the largest bound seen since play
// started is the estimate, and the mapped time is kept within the frame in
// which the event must have happened.
#pragma once

namespace velora {

class TapClock {
 public:
  explicit TapClock(bool same_clock = true) : same_clock_(same_clock) {}

  // Play starts: forget the estimate (the offset moved while nothing was tapped).
  void reset() { have_offset_ = false; }
  // `previous_frame` and `this_frame`: unscaled times of the frame before the
  // one delivering the event and of that one.
  double to_unscaled(double event_time, double previous_frame, double this_frame);

 private:
  bool same_clock_;
  bool have_offset_ = false;
  double offset_ = 0;  // unscaled minus event clock
};

}  // namespace velora
