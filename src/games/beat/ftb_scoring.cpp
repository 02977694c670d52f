/*
 * Grades a tap by its distance and a run by its length; limits are inclusive and tested in order,
 * so 0.2 is "PERFECT".
 */
#include "games/beat/ftb_scoring.hpp"

namespace velora {

TapJudgement JudgeTheTap(float distance) {
  if (distance <= kPerfectDistance) return {"PERFECT", 5};
  if (distance <= kGoodDistance) return {"GOOD", 3};
  return {"NOT BAD", 1};
}

int MultiplierOfRow(int rowTap) {
  if (rowTap >= 50) return 5;
  if (rowTap >= 25) return 4;
  if (rowTap >= 12) return 3;
  if (rowTap >= 6) return 2;
  return 1;
}

}  // namespace velora
