// The pointer as world games read it: presses that did not land on a UI
// control, and "which half of the screen" in screen pixels.
//
// "The screen" is the 9:16 game viewport; its pixel columns are counted
// from its left edge. Games that split the screen in halves compare a
// pointer's pixel column with the integer half of the viewport's width.
#pragma once

#include <optional>

#include "platform/engine/engine.hpp"
#include "platform/math/vec.hpp"

namespace velora::platform {

// The canvas position of a press made this frame that is not on a UI
// element taking taps (a quit button); nullopt when there is none.
std::optional<Vec2> world_press_this_frame(Engine& engine);
// True when a pointer went up this frame.
bool pointer_released_this_frame(Engine& engine);

// The viewport's width in pixels, halved and rounded down.
int half_screen_width_pixels(Engine& engine);
// The pixel column of a canvas x, from the viewport's left edge.
float screen_pixel_x(Engine& engine, float canvas_x);

}  // namespace velora::platform
