// The results panel of a game screen: the hidden object `_Over` carrying
// EndGame, with its score lines, three stars, the mission badge and the
// Home and leaderboard buttons in its row "Actions" (a game adds its own
// replay button there).
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

class EndGame;

EndGame& build_results_panel(platform::Object& canvas);

}  // namespace velora
