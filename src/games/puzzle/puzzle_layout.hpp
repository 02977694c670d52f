// The screen "GM10" of "Deza, Dazez, Urur": the level and the flowers on
// top, the hearts, the photo container with its rotated window, four answer
// options, the two helps and the two flower collect buttons.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_deza_dazez_urur(platform::Engine& engine);

}  // namespace velora
