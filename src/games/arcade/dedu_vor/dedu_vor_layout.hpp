// The screen of Dedu Vor ("GM2"): the camera and the shaft in the world, the
// chibi, the spawner with its group template, and the panels on the canvas.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_dedu_vor(platform::Engine& engine);

}  // namespace velora
