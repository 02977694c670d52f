// The screen of DuduviRuri ("GM4"): the camera over the card table, two
// board layouts of sixteen cards, and the panels on the canvas (loading,
// pre-game with the start button and a promotion banner, the timer and
// score line, the results panel with a replay button).
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_duduvi_ruri(platform::Engine& engine);

}  // namespace velora
