// The screen of Ro dav Ezid ("GM3"): the camera, the play area with the
// character, the coin, the monster container and the two Respawn areas
// beyond the entry points, the spawner, and the panels on the canvas.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_ro_dav_ezid(platform::Engine& engine);

}  // namespace velora
