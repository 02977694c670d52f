// Navigation: playing without a mouse. Tab, the arrow keys and a
// controller's d-pad move a focus ring over the buttons a tap could reach
// now, in reading order (top to bottom, left to right within a row); Enter,
// Space or the controller's A press the one in the ring. Esc and B stay the
// screen's back control (input.hpp).
//
// A button counts when it is live, clickable and a press at its centre would
// reach it through the real hit testing, so buttons under a dialog or an
// alert are skipped. The ring shows from the first navigation key and hides
// at the next pointer press; it is drawn above every screen and alert.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"

namespace velora::platform {

class Navigation : public EngineSystem {
 public:
  explicit Navigation(Engine& engine);

  // Keys and controller buttons, as Input receives them.
  void on_key(int sdl_keycode);
  void on_pad(PadButton button);

  void next();
  void previous();
  // Presses the button in the ring; nothing when the ring is hidden.
  void press();
  void hide_ring();

  // The buttons the ring can reach now, in reading order.
  std::vector<Button*> reachable() const;
  // The button in the ring; nullptr when the ring is hidden or its button went.
  Button* focused() const;

 private:
  void move(int step);
  void place_ring();
  Object& ring();

  Engine& engine_;
  Ref<Button> focused_;
  Ref<Object> ring_;
};

}  // namespace velora::platform
