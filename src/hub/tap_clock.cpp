/*
 * Passes same-clock times through; otherwise raises a running offset, kept between taps until
 * reset(), before mapping and clamping the tap.
 */
#include "hub/tap_clock.hpp"

#include <algorithm>

namespace velora {

double TapClock::to_unscaled(double event_time, double previous_frame, double this_frame) {
  if (same_clock_) return event_time;
  const double bound = previous_frame - event_time;
  offset_ = have_offset_ ? std::max(offset_, bound) : bound;
  have_offset_ = true;
  return std::clamp(event_time + offset_, previous_frame, this_frame);
}

}  // namespace velora
