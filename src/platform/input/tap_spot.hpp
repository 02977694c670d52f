// TapSpot: a place that play taps, for players without a pointer (a heart's
// spot on a photo, a memory card, the prize wheel). The focus ring visits it
// as it visits buttons, and Enter, Space or a controller's A tap its centre
// through the real hit testing, as a finger would; the game reads that tap
// the way it reads any other.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/math/vec.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora::platform {

class Input;

class TapSpot : public Component {
 public:
  // A world object's size in world units (drawn through the main camera);
  // zero for a UI element, whose place is its RectTransform's.
  Vec2 world_size{};

  // Where it lies on the canvas; empty when it has no place there now.
  Rect canvas_rect() const;
  // A tap at its centre would reach it: the UI element under the centre is
  // this one (a UI spot), or nothing of the UI covers it (a world spot).
  bool in_reach(const Input& input) const;
};

}  // namespace velora::platform
