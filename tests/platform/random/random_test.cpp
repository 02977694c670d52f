/*
 * Checks the bounds and spread of a seeded generator's draws, and that equal seeds repeat them.
 * Fixed seeds keep the statistical limits from passing on one run and failing on the next.
 */
#include "platform/random/random.hpp"

#include <gtest/gtest.h>

#include <map>

namespace velora::platform {
namespace {

TEST(Random, IntRangeExcludesMaxAndCoversTheRest) {
  Random r(7);
  std::map<int, int> seen;
  for (int i = 0; i < 20000; ++i) ++seen[r.range(-2, 3)];
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.begin()->first, -2);
  EXPECT_EQ(seen.rbegin()->first, 2) << "max is excluded";
  // 20000 draws over five values give 4000 each, and 300 is about five standard deviations.
  for (auto [value, count] : seen) EXPECT_NEAR(count, 4000, 300) << value;
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.range(5, 1), 5);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random r(11);
  float lo = 1, hi = 0;
  // About twenty draws should fall within 1e-5 of each end.
  for (int i = 0; i < 2'000'000; ++i) {
    const float f = r.range(0.f, 1.f);
    ASSERT_GE(f, 0.f);
    ASSERT_LE(f, 1.f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_LT(lo, 1e-5f);
  EXPECT_GT(hi, 1 - 1e-5f);
}

TEST(Random, SameSeedSameDraws) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    differs |= x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace velora::platform
