// Scoring of Zivo Ruv Aved: what a tap is worth by how far (world units of
// height) the orb stood from its catcher at the moment of the tap, and the
// multiplier that taps in a row earn. At 3 units a second, 0.2 and 0.4
// units are 1/15 s and 2/15 s from the beat.
#pragma once

#include <string_view>

namespace velora {

struct TapJudgement {
  std::string_view quality;  // "PERFECT", "GOOD" or "NOT BAD"
  int points;                // 5, 3 or 1
};

inline constexpr float kPerfectDistance = 0.2f;
inline constexpr float kGoodDistance = 0.4f;

TapJudgement JudgeTheTap(float distance);
// 1 for the 1st to 5th tap in a row, 2 from the 6th, 3 from the 12th, 4 from
// the 25th, 5 from the 50th.
int MultiplierOfRow(int rowTap);

}  // namespace velora
