/*
 * Answers world games' pointer questions from the pointer state in Input and the viewport in
 * Renderer, keeping nothing itself.
 */
#include "platform/input/screen_pointer.hpp"

#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"

namespace velora::platform {

std::optional<Vec2> world_press_this_frame(Engine& engine) {
  for (const PointerState& p : engine.system<Input>().pointers()) {
    if (p.pressed_this_frame && !p.over_ui) return p.press_position;
  }
  return std::nullopt;
}

bool pointer_released_this_frame(Engine& engine) { return engine.system<Input>().released_this_frame(); }

// The width is cut to an integer before it is halved, so 405 gives 202.
int half_screen_width_pixels(Engine& engine) { return static_cast<int>(engine.system<Renderer>().viewport().w) / 2; }

float screen_pixel_x(Engine& engine, float canvas_x) { return canvas_x * engine.system<Renderer>().viewport().scale(); }

}  // namespace velora::platform
