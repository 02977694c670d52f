// Drawing an Image under a RotatedMask (see ui/rotated_mask.hpp): the
// picture's quad is cut by the window's quad in canvas units (both convex;
// Sutherland–Hodgman, at most eight corners), texture coordinates follow the
// cut, and the polygon goes to SDL_RenderGeometry as a fan. Nothing is
// allocated per frame.
#pragma once

#include <span>

#include "platform/math/vec.hpp"
#include "platform/ui/ui_walk.hpp"

namespace velora::platform {

class Renderer;

// Draws `n`'s Image cut by its mask's window and returns true; returns false,
// drawing nothing, when `n` has no RotatedMask (the caller draws it plainly).
// `nodes` is the frame's walk, in which the window is looked up.
bool draw_rotated_masked(Renderer& renderer, const UiNode& n, std::span<const UiNode> nodes);

// A corner of the cut polygon: canvas position and texture coordinate.
struct ClipVertex {
  Vec2 p, uv;
};
// Cuts `subject` (convex, `count` corners) by the convex quad `window`;
// writes at most 8 corners into `out` and returns how many (0: no overlap).
int clip_to_quad(const ClipVertex* subject, int count, const Vec2 window[4], ClipVertex (&out)[8]);

}  // namespace velora::platform
