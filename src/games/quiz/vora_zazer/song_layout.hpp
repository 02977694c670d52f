// The screen GM5 (Vora Zazer): the pre-game card ("ClickPlay"), the play
// area with a pulsing record and four answer buttons ("UserAnswer0" to
// "UserAnswer3"), score and countdown, and the results panel with a replay
// button ("_Over/ClickPlay").
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_vora_zazer(platform::Engine& engine);

}  // namespace velora
