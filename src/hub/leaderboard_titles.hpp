// The leaderboards of games 0 to 9 ("Leaderboard" + game number), titled
// with the games' names, for the leaderboard overlays.
#pragma once

#include "hub/leaderboards.hpp"

namespace velora {

inline constexpr int kGamesWithLeaderboards = 10;

void name_the_leaderboards(Leaderboards& boards);

}  // namespace velora
