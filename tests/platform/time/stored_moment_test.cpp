/*
 * Checks how moments become stored text and back, and how the gap between two moments is measured.
 * The text is a signed 64-bit decimal number: 100 ns ticks since 0001-01-01, with the top bit set
 * as a local mark.
 */
#include "platform/time/stored_moment.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {

WallTime utc(int64_t unix_seconds) { return WallTime(std::chrono::seconds(unix_seconds)); }

TEST(StoredMoment, KnownValues) {
  // 0001-01-01 is tick 0: only the local mark is set.
  EXPECT_EQ(encode_moment(utc(-62135596800)), "-9223372036854775808");
  // 2024-03-05T00:00:00Z = 638451936000000000 ticks, with the top bit set.
  EXPECT_EQ(encode_moment(utc(1709596800)), "-8584920100854775808");
}

TEST(StoredMoment, RoundTripKeepsTheInstant) {
  // One tick catches loss of the finest step, the large offset ends in a fractional second
  // (.1234567), and -1 falls just before midnight.
  for (int64_t ticks : {int64_t{0}, int64_t{1}, int64_t{17095968001234567}, int64_t{-1}}) {
    const WallTime t = utc(1709596800) + Ticks(ticks);
    const auto back = decode_moment(encode_moment(t));
    ASSERT_TRUE(back) << ticks;
    EXPECT_EQ(*back, t) << ticks;
  }
}

TEST(StoredMoment, BadTextReadsAsAbsent) {
  const char* bad[] = {"",
                       "abc",
                       "12x",
                       " -8584920100854775808",
                       "-8584920100854775808 ",
                       "1.5",
                       "638451936000000000",  // a plain tick count: no local mark
                       "99999999999999999999999"};
  for (const char* text : bad) EXPECT_FALSE(decode_moment(text)) << "'" << text << "'";
}

TEST(StoredMoment, SecondsBetweenHasFractions) {
  const WallTime a = utc(1709596800);
  // A second is 10'000'000 ticks, so 15'000'000 is 1.5; the result is negative when the second
  // moment is earlier.
  EXPECT_DOUBLE_EQ(seconds_between(a, a + Ticks(15'000'000)), 1.5);
  EXPECT_DOUBLE_EQ(seconds_between(a + Ticks(10'000'000), a), -1.0);
}

}  // namespace
}  // namespace velora::platform
