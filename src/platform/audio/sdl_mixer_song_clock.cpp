#include "platform/audio/sdl_mixer_song_clock.hpp"

#include <algorithm>
#include <cmath>

namespace velora::platform {
namespace {
// Further off than this, the clock jumps instead of gliding.
constexpr double kJumpSeconds = 0.25;
// The clock closes this share of its error per second of following.
constexpr double kFollowRate = 8;
}  // namespace

SongClock::SongClock(double calibration, int rate) : calibration_(calibration), rate_(rate > 0 ? rate : 1) {}

void SongClock::on_mixed(double start_frames, double pitch, bool playing, bool jumped, double mixed_at,
                         double latency) {
  if (jumped || !playing || !playing_ || pitch != pitch_) have_output_ = false;
  start_ = start_frames;
  pitch_ = pitch;
  playing_ = playing;
  mixed_at_ = mixed_at;
  latency_ = latency;
}

double SongClock::estimate(double now) const {
  double heard = start_ / rate_;
  if (playing_) heard += (now - mixed_at_ - latency_) * pitch_;
  return heard - calibration_;
}

double SongClock::seconds(double now) {
  const double target = estimate(now);
  if (!have_output_ || !playing_ || now < output_at_) {
    have_output_ = playing_;
    output_ = target;
    output_at_ = now;
    return target;
  }
  const double elapsed = now - output_at_;
  const double predicted = output_ + elapsed * pitch_;
  const double error = target - predicted;
  double next = target;
  if (std::fabs(error) <= kJumpSeconds) {
    next = predicted + error * std::min(1.0, elapsed * kFollowRate);
    // Gliding, the clock only moves with the pitch.
    if (pitch_ > 0) next = std::max(next, output_);
    if (pitch_ < 0) next = std::min(next, output_);
  }
  output_ = next;
  output_at_ = now;
  return next;
}

}  // namespace velora::platform
