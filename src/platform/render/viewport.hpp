// The 9:16 game viewport inside a window of any size, and the mapping
// between window pixels (y down) and canvas units (1080×1920, y up).
#pragma once

#include "platform/math/vec.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora::platform {

struct Viewport {
  float x = 0, y = 0, w = 540, h = 960;  // window pixels, y down

  // Centred, pillar- or letterboxed, as large as the window allows.
  static Viewport fit(int window_w, int window_h) {
    const float ww = static_cast<float>(window_w), wh = static_cast<float>(window_h);
    float h = wh, w = wh * kCanvasSize.x / kCanvasSize.y;
    if (w > ww) {
      w = ww;
      h = ww * kCanvasSize.y / kCanvasSize.x;
    }
    return {(ww - w) / 2, (wh - h) / 2, w, h};
  }
  // Window pixels per canvas unit.
  float scale() const { return h / kCanvasSize.y; }
  Vec2 to_window(Vec2 canvas) const { return {x + canvas.x * scale(), y + (kCanvasSize.y - canvas.y) * scale()}; }
  Vec2 to_canvas(Vec2 window) const { return {(window.x - x) / scale(), kCanvasSize.y - (window.y - y) / scale()}; }
};

}  // namespace velora::platform
