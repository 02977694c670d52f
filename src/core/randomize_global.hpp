// RandomizeGlobal: index arrays and the cyclic shuffle every quiz uses.
//
// The shuffle is Sattolo's: for i from n-1 down to 1 it swaps element i with
// one drawn from 0 … i-1, never i itself, so with two or more elements the
// result is a single cycle and no element keeps its place. Quizzes rely on
// that: the right answer goes first into the options, and after the shuffle
// it never stands in the first slot. Array forms shuffle in place; list
// forms shuffle a copy and leave their input alone.
#pragma once

#include <string>
#include <vector>

namespace velora {

struct RandomizeGlobal {
  static std::vector<int> CreatAnSimpleIntArray(int theLength);
  static std::vector<int>& ShuffleInt(std::vector<int>& oriArray);
  static std::vector<std::string>& shuffleStringArray(std::vector<std::string>& oriArray);
  static std::vector<int> ShuffleListInt(const std::vector<int>& theList);
  static std::vector<std::string> shuffleListString(const std::vector<std::string>& theList);
};

}  // namespace velora
