// The ceilings of the shared boards: the best score each game can give an
// honest player, so that the server refuses a submission above as forged.
//
// This header is data, read by tools/contentgen, which writes the ceilings
// file the server loads (served/leaderboards/ceilings.json); the songs'
// ceilings come from the beat files it generates. docs/leaderboards.md
// derives every number; tests/app/leaderboard_ceilings_test.cpp replays the
// derivation from the games' own rules against the written file, so a game
// that starts to give more fails there before a fan's real score would be
// refused by the server.
#pragma once

#include <array>
#include <cstdint>

namespace velora::tables {

// Games that run until the player fails have no hard maximum: theirs is the
// fastest scoring their rules allow, kept up for a whole day without a fault.
// Board "Leaderboard" + N is game N.
inline constexpr std::array<int64_t, 10> kGameCeilings = {
    7'200'000,  // Leaderboard0: a block each 1.2 units of a fall capped at 100 units a second
    5'401,      // Leaderboard1: the first tap, then a tap a frame at 120 frames a second for 45 s
    8'640'000,  // Leaderboard2: a climb capped at 100 units a second
    103'681,    // Leaderboard3: the first coin, then one each 5 units at 6 units a second
    80'800,     // Leaderboard4: eight pairs in a row, and the time bonus of the fastest 7.2 s
    375,        // Leaderboard5: 75 answers, 0.4 s apart within 30 s, all at the top of a carried run
    380,        // Leaderboard6: the same, and the untimed first answer
    25'923,     // Leaderboard7: three right picks a round, rounds at least 10 s long
    48'000,     // Leaderboard8: a right answer each 1.8 s, with a wheel that gave no seconds
    30'857,     // Leaderboard9: a right answer each 2.8 s
};

// A rhythm song's board ("RideDovaRividur" + song) for a song of `beats`
// beats: every beat a perfect tap of 5 points, the row multiplier 1 for rows
// 1–5, 2 from row 6, 3 from 12, 4 from 25 and 5 from 50, which for 49 beats
// or more sums to 25 × beats − 445.
constexpr int64_t song_ceiling(int64_t beats) {
  int64_t score = 0;
  for (int64_t row = 1; row <= beats; ++row) {
    score += 5 * (row >= 50 ? 5 : row >= 25 ? 4 : row >= 12 ? 3 : row >= 6 ? 2 : 1);
  }
  return score;
}

}  // namespace velora::tables
