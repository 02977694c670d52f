// Pointer input as UI elements receive it.
//
// The input module turns mouse and touch events into pointer events in canvas
// units (1080×1920, y up), hit-tests them against the UI (topmost element
// whose Image or Text takes raycasts) and delivers them to the nearest
// PointerTarget on the hit object or its parents. Down, drag and up of one
// pointer go to the target that took the down.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/math/vec.hpp"

namespace velora::platform {

struct PointerEvent {
  int id = 0;       // 0 for the mouse, else the touch finger
  Vec2 position{};  // canvas units, y up
  Vec2 press_position{};
  double timestamp = 0;  // seconds, from the event
};

class PointerTarget : public Component {
 public:
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_drag(const PointerEvent&) {}
  // `inside`: the pointer was released over this target (a click).
  virtual void on_pointer_up(const PointerEvent&, bool inside) { (void)inside; }
  // Targets that follow drags (scroll views, sliders) take over a press that
  // began on a plain target inside them once it moves far enough.
  virtual bool wants_drag() const { return false; }
};

// How far (canvas units) a press must move before a drag takes it over.
inline constexpr float kDragThreshold = 28;

}  // namespace velora::platform
