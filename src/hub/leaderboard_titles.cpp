/*
 * Registers the board titles that title_of() looks up by key.
 */
#include "hub/leaderboard_titles.hpp"

#include "core/my_common.hpp"
#include "core/my_utils.hpp"

namespace velora {

void name_the_leaderboards(Leaderboards& boards) {
  // set_title() appends new boards, so loop order becomes row order in show_all().
  for (int game = 0; game < kGamesWithLeaderboards; ++game) {
    boards.set_title(composed_key(MyCommon::_LDBPrefix, game), std::string(MyCommon::_ListGameNames[game]));
  }
}

}  // namespace velora
