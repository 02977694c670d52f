// The screen of Vadez Ez Evav: its layout, wired to WHControl, WHLib and
// the prize wheel.
//
// From back to front: the backdrop and title strip, then the play area with
// the round label, the wheel panel, the listening panel and the five option
// cards, and the results panel.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_vadez_ez_evav(platform::Engine& engine);

}  // namespace velora
