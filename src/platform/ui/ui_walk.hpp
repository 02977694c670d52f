// Walking the screen-space UI in draw order, with each element's placement.
//
// Each RectTransform lays out its rectangle in its parent's local space; its
// own rotation and scale (about its pivot) and those of every parent then
// carry it to canvas units. The renderer draws what this walk visits, in
// order, and hit testing tests the same list from the end, so what is drawn
// on top is what takes the tap.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora::platform {

// A 2D affine map: (x, y) → (a·x + c·y + tx, b·x + d·y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Identity for a singular map (a scale of 0): nothing maps back.
  bool invert(Affine2& out) const;
};

struct UiNode {
  Object* object = nullptr;
  const RectTransform* rect = nullptr;
  Rect local{};         // in the parent's local layout space
  Affine2 to_canvas{};  // local layout space → canvas units
  float alpha = 1;      // product of the CanvasGroups above and on it
  bool interactable = true;
  bool blocks_raycasts = true;
  bool clipped = false;  // inside a Mask
  Rect clip{};           // canvas units, when clipped
  int depth = 0;

  // Corners in canvas units: lower-left, lower-right, upper-right, upper-left.
  void corners(Vec2 out[4]) const;
  bool contains(Vec2 canvas) const;
};

class LeavingPictures;

// Fills `out` with every active UI element under a Canvas, in draw order.
// With `leaving` (the renderer), the pictures of closed dialogs still going
// come too, in their places, neither interactable nor blocking taps.
void collect_ui(const Engine& engine, std::vector<UiNode>& out, const LeavingPictures* leaving = nullptr);

// The centre of a shown UI element in canvas units: nullopt when it is not
// under a Canvas, not active, faded out to nothing, or of no size.
std::optional<Vec2> visible_center(const Engine& engine, const Object& object);

}  // namespace velora::platform
