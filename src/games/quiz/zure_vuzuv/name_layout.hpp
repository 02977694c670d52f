// The screen GM6 (Zure Vuzuv): the framed member photo, the name under it,
// the two answer buttons ("UserAnswer1": it is them, "UserAnswer0": it is
// not), score and countdown, and the results panel with a replay button
// ("_Over/ResetTheGame").
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_zure_vuzuv(platform::Engine& engine);

}  // namespace velora
