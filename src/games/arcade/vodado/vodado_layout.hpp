// The screen of Vodado ("GM1"): the turning sample photo above, the play
// photo with its heart tap areas below, score, countdown bar and panels.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_vodado(platform::Engine& engine);

}  // namespace velora
