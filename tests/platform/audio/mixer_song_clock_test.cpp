// The song clock, fed buffer reports by hand at chosen moments.
#include "platform/audio/sdl_mixer_song_clock.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {
constexpr int kRate = 48000;
constexpr double kLatency = 512.0 / kRate;

TEST(SongClock, SubtractsLatencyAndCalibration) {
  SongClock clock(0.03, kRate);
  clock.on_mixed(48000, 1, true, true, 10.0, kLatency);  // 1 s in, mixed at t = 10
  EXPECT_NEAR(clock.seconds(10.5), 1.0 + 0.5 - kLatency - 0.03, 1e-9) << "heard one buffer later, then calibrated";
  SongClock paused(0.03, kRate);
  paused.on_mixed(96000, 1, false, true, 10.0, kLatency);
  EXPECT_NEAR(paused.seconds(12.0), 2.0 - 0.03, 1e-9) << "a voice not playing stands where it is";
}

TEST(SongClock, FollowsBurstyBuffersWithoutRunningBackwards) {
  SongClock clock(0, kRate);
  double position = 0;
  double t = 0;
  double last = -1;
  // Buffers of 512 frames arrive early or late by up to 4 ms, read at 120 frames a second.
  const double jitter[] = {0.004, -0.004, 0.001, -0.003, 0.0035, 0, -0.002, 0.004};
  double next_buffer = 0;
  int buffer = 0;
  for (int frame = 0; frame < 1200; ++frame) {
    t = frame / 120.0;
    while (next_buffer <= t) {
      clock.on_mixed(position, 1, true, buffer == 0, next_buffer + jitter[buffer % 8], kLatency);
      position += 512;
      next_buffer += 512.0 / kRate;
      ++buffer;
    }
    const double now = clock.seconds(t);
    ASSERT_GE(now, last) << "ran backwards at frame " << frame;
    last = now;
  }
  EXPECT_NEAR(last, t - kLatency, 0.005) << "stays on the true time within the jitter";
}

// A sound server that holds the stream longer than it did (PipeWire's
// layer, or a sink with a longer period) says so with each buffer: the
// clock comes to the new latency by holding back, never by running backwards.
TEST(SongClock, TakesTheLatencyEachBufferIsHeardAfter) {
  SongClock clock(0, kRate);
  const double later = kLatency + 0.0107;
  double position = 0, last = -1, t = 0;
  for (int buffer = 0; buffer < 400; ++buffer) {
    t = buffer * 512.0 / kRate;
    clock.on_mixed(position, 1, true, buffer == 0, t, buffer < 100 ? kLatency : later);
    position += 512;
    const double now = clock.seconds(t + 0.001);
    ASSERT_GE(now, last) << "ran backwards at buffer " << buffer;
    last = now;
    if (buffer == 99) {
      EXPECT_NEAR(now, t + 0.001 - kLatency, 1e-4) << "on the first latency";
    }
  }
  EXPECT_NEAR(last, t + 0.001 - later, 5e-4) << "on the latency the server said last";
}

TEST(SongClock, JumpsWithASeekAndBackwardsWithNegativePitch) {
  SongClock clock(0, kRate);
  clock.on_mixed(480000, 1, true, true, 0, kLatency);  // 10 s
  clock.seconds(0.5);
  clock.on_mixed(48000, 1, true, true, 0.5, kLatency);  // seek to 1 s
  EXPECT_NEAR(clock.seconds(0.5), 1.0 - kLatency, 1e-9) << "a seek is taken at once, even backwards";
  clock.on_mixed(480000, -1, true, true, 1.0, kLatency);
  const double a = clock.seconds(1.1);
  const double b = clock.seconds(1.2);
  EXPECT_LT(b, a) << "a reversed voice's clock runs down";
}

}  // namespace
}  // namespace velora::platform
