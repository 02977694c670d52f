// What a run of right answers is worth under the combo counter's rules, for
// the quiz tests' bots: counted here from the rule table, not from the code.
#pragma once

namespace velora::testing {

// Points of the k-th right answer in a row with base 1.
inline int combo_points(int k) {
  if (k >= 13) return 5;
  if (k >= 10) return 3;
  if (k >= 8) return 2;
  return 1;
}

inline int run_score(int right_answers) {
  int score = 0;
  for (int k = 1; k <= right_answers; ++k) score += combo_points(k);
  return score;
}

}  // namespace velora::testing
