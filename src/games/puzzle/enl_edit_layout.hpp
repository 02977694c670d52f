// The editing screen "ENLEdit": a puzzle photo in the game's container, the
// window's frame over it, buttons that move, turn and size the window and
// step through the photos, the live entry and "ClickNote" (to the clipboard).
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_enl_edit(platform::Engine& engine);

}  // namespace velora
