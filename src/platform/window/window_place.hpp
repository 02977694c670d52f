// Where the window opens: the place it had last time, kept within reach.
//
// A saved place can lie off every display now connected (a monitor since
// unplugged, a file edited by hand) or be too small to read the 9:16 game;
// place_on_displays() gives the place to open at instead: at least the
// minimum size, no larger than the display it goes on, and wholly inside the
// usable part of the display that holds the most of it (the nearest one when
// none holds any of it).
#pragma once

#include <vector>

#include "platform/backend/desktop_window.hpp"

namespace velora::platform {

// The smallest window that keeps the game readable.
inline constexpr int kMinWindowWidth = 270;
inline constexpr int kMinWindowHeight = 480;

// `displays`: the usable bounds of each connected display (not empty).
PixelRect place_on_displays(PixelRect saved, const std::vector<PixelRect>& displays);

}  // namespace velora::platform
