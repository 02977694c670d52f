// RectTransform: where a UI element sits inside its parent's rectangle.
//
// Units are canvas units of the 1080×1920 reference canvas, y pointing up
// (as layouts are written). The element's rectangle is found from its
// parent's: the anchors pick two points of the parent (0…1 of its width and
// height); anchored_position offsets the pivot from the anchors' reference
// point; size_delta is the size beyond the anchors' spread (the plain size
// when both anchors coincide). rotation is Euler degrees: z turns the
// element in the screen's plane, y turns it about its vertical axis (a card
// flip), drawn as a horizontal squeeze by |cos y|. The canvas root has no
// RectTransform parent and covers the whole canvas.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/math/vec.hpp"

namespace velora::platform {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner (y up)
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

class RectTransform : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{};
  Vec2 size_delta{100, 100};
  Vec3 rotation{};  // Euler degrees
  Vec3 scale{1, 1, 1};

  // The rectangle inside `parent`, before rotation and scale.
  Rect rect_in(const Rect& parent) const;
  // The rectangle in canvas units, through every RectTransform above it.
  Rect canvas_rect() const;
  // Width and height as laid out in the parent (size_delta plus anchor spread).
  Vec2 size() const;
  // Sets the laid-out size, whatever the anchors.
  void set_size(Vec2 size);
  // Stretches across the whole parent.
  void fill_parent();
};

// The canvas reference size.
inline constexpr Vec2 kCanvasSize{1080, 1920};

}  // namespace velora::platform
