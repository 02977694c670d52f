// The screen of Zivo Ruv Aved ("GM11"): the song list with its download
// dialog, the play field (orbs, the camera with the catchers below its
// centre, the hit effect) and the play interface (pads, judgement,
// multiplier, progress, title banner, end panel).
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_zivo_ruv_aved(platform::Engine& engine);

}  // namespace velora
