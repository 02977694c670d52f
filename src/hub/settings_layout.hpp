// The settings screen, "Settings": its controller and layout.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora {

void build_settings(platform::Engine& engine);

}  // namespace velora
