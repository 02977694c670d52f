// The results panel of a game screen: the hidden object `_Over` carrying
// EndGame, with its score lines, three stars, the mission badge and the
// Home and leaderboard buttons in its row "Actions". A game with a replay
// control adds it with add_replay_button, which makes room for it; without
// one the card stays short, with no gap where it would be.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/ui/button.hpp"

namespace velora {

class EndGame;

EndGame& build_results_panel(platform::Object& canvas);
// "Play again" above the Actions row, named after its handler (`name`).
platform::Button& add_replay_button(EndGame& results, std::string name, std::function<void()> on_click);

}  // namespace velora
