// The screen of Rure vazo zid edora ("GM0"): the camera with the trigger
// bar above its view, the block template, the ball, the smoke effect and
// the panels on the canvas.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_rure_vazo_zid_edora(platform::Engine& engine);

}  // namespace velora
