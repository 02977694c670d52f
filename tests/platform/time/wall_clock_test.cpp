/*
 * Checks the wall clock's parsing of local time, its movement when tied to a frame clock, and its
 * conversion to calendar fields in the current time zone.
 */
#include "platform/time/wall_clock.hpp"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/time/frame_clock.hpp"
#include "support/scoped_env.hpp"

namespace velora::platform {
namespace {

TEST(WallClock, ParsesLocalTimeStrictly) {
  const auto t = WallClock::parse_local("2024-03-05T13:14:15");  // TZ=UTC in tests
  ASSERT_TRUE(t);
  // Midnight UTC that day is 1709596800, and 13:14:15 adds 47655 seconds.
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(*t).time_since_epoch().count(), 1709644455);
  for (const char* bad : {"2024-03-05", "2024-02-30T00:00:00", "2024-13-01T00:00:00", "2024-03-05 13:14:15",
                          "2024-03-05T24:00:00", "x024-03-05T13:14:15"}) {
    EXPECT_FALSE(WallClock::parse_local(bad)) << bad;
  }
}

TEST(WallClock, DrivenClockFollowsTheFramesAndAdvances) {
  FrameClock frames;
  WallClock wall = WallClock::driven(*WallClock::parse_local("2024-03-05T23:59:58"), frames);
  frames.set_time_scale(0);  // the wall clock ignores time scale
  // 120 frames make one second, so 23:59:58 becomes 23:59:59; the later 90 seconds cross midnight
  // to 00:01:29 on the 6th.
  for (int i = 0; i < 120; ++i) frames.begin_frame(1.0 / 120);
  LocalDateTime d = wall.local_now();
  EXPECT_EQ(d.second, 59);
  wall.advance(90);
  d = wall.local_now();
  EXPECT_EQ(d.day, 6);
  EXPECT_EQ(d.hour, 0);
  EXPECT_EQ(d.minute, 1);
  EXPECT_EQ(d.second, 29);
}

TEST(WallClock, LocalDateFollowsTheTimeZone) {
  {
    testing_support::ScopedEnv tz("TZ", "Asia/Tokyo");
    tzset();
    // 2024-03-05T20:00:00Z is already the 6th in Tokyo.
    const LocalDateTime d = WallClock::to_local(WallTime(std::chrono::seconds(1709668800)));
    EXPECT_EQ(d.day, 6);
    EXPECT_EQ(d.hour, 5);
  }
  // Runs after tz has left its block, so the C library reads TZ again instead of keeping Tokyo's
  // rules for later tests.
  tzset();
}

}  // namespace
}  // namespace velora::platform
