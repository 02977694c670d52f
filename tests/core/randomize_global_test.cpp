/*
 * Checks that the shuffles move every element: the result is always one cycle through all
 * positions, so nothing stays in place. Shuffling the array 0..n-1 makes the result itself the
 * permutation, which the helper then walks. Random numbers come from the live Harness, so each
 * test creates one first, and its seed decides the outcome.
 */
#include "core/randomize_global.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/harness.hpp"

namespace velora {
namespace {

// The length of the cycle through index 0 of the permutation `p`.
bool is_single_cycle(const std::vector<int>& p) {
  // Follows p from index 0 until it comes back. {1, 2, 0} returns after three steps and passes;
  // {1, 0, 2} returns after two and fails. The length limit ends the walk if p is no permutation
  // and never leads back to 0. p must not be empty.
  size_t length = 0;
  int i = 0;
  do {
    i = p[i];
    ++length;
  } while (i != 0 && length <= p.size());
  return length == p.size();
}

TEST(RandomizeGlobal, ShuffleIsOneCycleThroughAllPositions) {
  platform::Harness h;
  for (int n = 2; n <= 12; ++n) {
    for (int round = 0; round < 50; ++round) {
      std::vector<int> a = RandomizeGlobal::CreatAnSimpleIntArray(n);
      RandomizeGlobal::ShuffleInt(a);
      ASSERT_TRUE(is_single_cycle(a)) << "n=" << n;
    }
  }
}

TEST(RandomizeGlobal, SmallArraysAndTwoElements) {
  platform::Harness h;
  std::vector<int> empty;
  EXPECT_TRUE(RandomizeGlobal::ShuffleInt(empty).empty());
  std::vector<int> one{7};
  EXPECT_EQ(RandomizeGlobal::ShuffleInt(one), std::vector<int>{7});
  // Two elements have a single one-cycle order, the swap, so it must come out each time and not
  // just often.
  for (int i = 0; i < 20; ++i) {
    std::vector<int> two{0, 1};
    EXPECT_EQ(RandomizeGlobal::ShuffleInt(two), (std::vector<int>{1, 0}));
  }
  std::set<std::vector<int>> threes;
  for (int i = 0; i < 200; ++i) {
    std::vector<int> three{0, 1, 2};
    threes.insert(RandomizeGlobal::ShuffleInt(three));
  }
  EXPECT_EQ(threes, (std::set<std::vector<int>>{{1, 2, 0}, {2, 0, 1}})) << "only the two 3-cycles";
}

TEST(RandomizeGlobal, EverySingleCycleOfFourAppearsOverSeeds) {
  // Of the 24 orders of four elements 6 are a single cycle. A new harness per seed gives each draw
  // its own start, and the set keeps the distinct results.
  std::set<std::vector<int>> seen;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    platform::Harness h({.seed = seed});
    std::vector<int> a = RandomizeGlobal::CreatAnSimpleIntArray(4);
    seen.insert(RandomizeGlobal::ShuffleInt(a));
  }
  EXPECT_EQ(seen.size(), 6u) << "(4-1)! = 6 single-cycle permutations of 4";
}

TEST(RandomizeGlobal, ListFormsLeaveTheirInputAlone) {
  platform::Harness h;
  const std::vector<std::string> names{"Aveline", "Brisa", "Calyx", "Daryn"};
  const std::vector<std::string> shuffled = RandomizeGlobal::shuffleListString(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Aveline", "Brisa", "Calyx", "Daryn"}));
  // The copy holds the same names in another order, so nothing is lost or doubled.
  EXPECT_TRUE(std::is_permutation(names.begin(), names.end(), shuffled.begin()));
  EXPECT_NE(shuffled[0], "Aveline") << "the first element always moves";
  const std::vector<int> ints{5, 6, 7};
  const std::vector<int> moved = RandomizeGlobal::ShuffleListInt(ints);
  EXPECT_EQ(ints, (std::vector<int>{5, 6, 7}));
  EXPECT_NE(moved, ints);
  std::vector<std::string> in_place = names;
  RandomizeGlobal::shuffleStringArray(in_place);
  EXPECT_NE(in_place, names);
  EXPECT_TRUE(RandomizeGlobal::CreatAnSimpleIntArray(0).empty());
}

}  // namespace
}  // namespace velora
