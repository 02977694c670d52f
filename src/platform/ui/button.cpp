/*
 * Turns a press and its release into one click: the down arms the button, and the up disarms it
 * and clicks only when released inside.
 */
#include "platform/ui/button.hpp"

#include "platform/engine/object.hpp"
#include "platform/ui/graphic.hpp"

namespace velora::platform {

bool Button::can_click() const {
  if (!interactable || !is_live()) return false;
  for (const Object* o = &object(); o; o = o->parent()) {
    if (auto* g = o->get<CanvasGroup>(); g && !g->interactable) return false;
  }
  return true;
}

void Button::click() {
  // Checked again here, so a button disabled between press and release stays silent, and the
  // listener hears nothing either.
  if (!can_click() || !on_click) return;
  if (auto* heard = engine().find_system<ButtonClicks>(); heard && heard->on_click) heard->on_click(*this);
  on_click();
}

void Button::on_pointer_down(const PointerEvent&) { pressed_ = can_click(); }

void Button::on_pointer_up(const PointerEvent&, bool inside) {
  const bool was_pressed = pressed_;
  pressed_ = false;
  if (was_pressed && inside) click();
}

}  // namespace velora::platform
