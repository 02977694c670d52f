// Templates: builders that create a ready object (children and components
// included) and hand it back, so the caller can name it and keep it.
#pragma once

#include <functional>

#include "platform/engine/engine.hpp"

namespace velora {

using ObjectTemplate = std::function<platform::Object&(platform::Engine&)>;

}  // namespace velora
