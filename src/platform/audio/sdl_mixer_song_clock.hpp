// The song time of one voice: the moment of its clip that is being heard
// now, for rhythm sync.
//
// The mixer knows where a voice stood when a buffer was mixed, and when
// that buffer's first frame is heard (the sound server's own reckoning, or
// one device buffer where SDL's device gives no better); the player's
// speakers or headphones add a calibration offset of their own. So the song
// time is the mixed position, moved on by the time since that buffer was
// heard at the voice's pitch, less the calibration.
// Buffers come in bursts, so the raw estimate jitters by a buffer; the clock
// follows it smoothly and, while the voice plays on, never runs against its
// pitch (never backwards for a forward voice). A seek, a loop point, a new
// clip, a stop, or an error of more than a quarter second (a loop point
// inside a buffer) is a jump, which the clock takes at once.
#pragma once

namespace velora::platform {

class SongClock {
 public:
  // `calibration` in seconds; `rate` the device's frames a second.
  SongClock(double calibration, int rate);

  // A buffer was mixed at `mixed_at` (seconds on the clock that now() is
  // given) starting from `start_frames` at `pitch`, to be heard `latency`
  // seconds later; `playing` says whether it played. `jumped` says the
  // position moved otherwise than by playing.
  void on_mixed(double start_frames, double pitch, bool playing, bool jumped, double mixed_at, double latency);
  // Seconds into the clip at `now`.
  double seconds(double now);

 private:
  double estimate(double now) const;

  double calibration_;
  double latency_ = 0;
  int rate_;
  double start_ = 0, pitch_ = 0, mixed_at_ = 0;
  bool playing_ = false;
  bool have_output_ = false;
  double output_ = 0, output_at_ = 0;
};

}  // namespace velora::platform
