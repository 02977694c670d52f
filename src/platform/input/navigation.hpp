// Navigation: playing without a mouse. Tab, the arrow keys and a
// controller's d-pad move a focus ring over the buttons a tap could reach
// now, and the places play taps (tap_spot.hpp), in reading order (top to
// bottom, left to right within a row); Enter, Space or the controller's A
// press the one in the ring. Esc and B stay the screen's back control
// (input.hpp); a game's quit button in the ring pauses the game instead.
//
// A button counts when it is live, clickable and a press at its centre would
// reach it through the real hit testing, so buttons under a dialog or an
// alert are skipped. When anything that takes taps opens over the ring's
// button (an alert, an advert, a prompt, the Paused card), the ring moves to
// the first button on top, or waits unseen while there is none, and comes
// back to the covered button once it is in reach again. A dialog's button
// marked FocusFirst (button.hpp) takes the ring first. The ring shows from
// the first navigation key and hides at the next pointer press.
#pragma once

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_walk.hpp"

namespace velora::platform {

class Navigation : public EngineSystem {
 public:
  explicit Navigation(Engine& engine);

  // Keys and controller buttons, as Input receives them.
  void on_key(Key key);
  void on_pad(PadButton button);

  void next();
  void previous();
  // Presses the button in the ring; nothing when the ring is hidden.
  void press();
  void hide_ring();

  // The buttons and tap spots (tap_spot.hpp) the ring can reach now, in
  // reading order.
  std::vector<Component*> reachable() const;
  // The button or tap spot in the ring; nullptr when the ring is hidden or
  // what it held went.
  Component* focused_stop() const;
  // The button in the ring; nullptr also when the ring holds a tap spot.
  Button* focused() const;

 private:
  void move(int step);
  static constexpr float kRowsAhead = 1.4f;  // list rows kept showing beyond the ring's button
  void keep_in_view(const Component& stop);
  // The marked FocusFirst button among `buttons` (not empty), else the first.
  static Component* first_choice(const std::vector<Component*>& stops);
  // Something that takes taps lies over the button's centre.
  bool covered(const Component& b) const;
  // Moves the ring off a covered button into what covers it, and back.
  void follow_modals();
  void place_ring();
  Object& ring();
  // The UI as drawn now, walked afresh.
  const std::vector<UiNode>& ui_now() const;

  Engine& engine_;
  mutable std::vector<UiNode> ui_nodes_;  // ui_now()'s, kept so a frame allocates nothing
  Ref<Component> focused_;
  std::vector<Ref<Component>> covered_;  // the buttons the ring left for a modal, latest last
  Ref<Object> ring_;
};

}  // namespace velora::platform
