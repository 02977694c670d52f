// Drops the parts of a frame that a later opaque draw paints over.
//
// A screen draws back to front: a clear, a backdrop, cards with their
// shadows, dimmed overlays. Whatever an opaque draw then covers was painted
// for nothing, and on a software renderer every painted pixel costs. The
// culling reads a frame's calls (draw_list.hpp) from the last to the first,
// keeping the regions that opaque draws cover, and
//   - drops a clear, fill or copy whose pixels all lie under one of them;
//   - trims a fill on whole pixels that one of them covers in part to the
//     strips left showing (the shadow under a card keeps its visible edge).
// What it keeps comes out in the original order, so the frame's pixels are
// the same. Only unrotated fills and copies without blending are opaque;
// geometry and rotated copies are kept and cover nothing. Clips count: a
// draw shows only inside its clip, and covers only inside its own.
//
// The culling owns scratch space that grows to a frame's size once, so a
// steady frame allocates nothing.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "platform/render/draw_list.hpp"

namespace velora::platform {

class DrawCulling {
 public:
  // Writes into `out` what of `in` can still be seen on a target of
  // `target_w`×`target_h` pixels. `out` is cleared first; it shares nothing
  // with `in` but the vertices and indices, which it copies.
  void cull(const DrawList& in, int target_w, int target_h, DrawList& out);

  // A box of whole pixels, x0 ≤ x < x1 and y0 ≤ y < y1.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
  };

 private:
  std::vector<Box> clip_of_;          // the clip in force at each command
  std::vector<Box> covers_;           // regions painted opaque by commands already passed
  std::vector<DrawCommand> reverse_;  // what is kept, last first
};

}  // namespace velora::platform
