// SDL's desktop window (backend/desktop_window.hpp): an SDL window with the
// SDL renderer the Renderer draws with, SDL's event queue and its game
// controllers.
#pragma once

#include <memory>

#include "platform/backend/desktop_window.hpp"

namespace velora::platform {

std::unique_ptr<DesktopWindow> sdl_desktop_window();

}  // namespace velora::platform
