// How a modal card comes up over the screen: the dim behind it and the card
// fade in together while the card grows from a little smaller to its size,
// so it reads as one layer lifted above the game, never a second screen. On
// the unscaled clock: a paused game still sees its dialogs open.
//
//   ui::pop_in(root, card);                   // once, as it is shown
//   root.add<PopInOnShow>().card = &card;     // each time root is shown (set_active)
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/object.hpp"
#include "platform/engine/ref.hpp"

namespace velora::platform {

namespace ui {
inline constexpr float kPopInSeconds = 0.22f;

struct PopIn {
  float seconds = kPopInSeconds;
  // A dialog takes taps from its first frame, so it starts from a faint
  // picture rather than from nothing (a tap reaches only what is drawn).
  float from_alpha = 0.35f;
};

// `root` gets a CanvasGroup if it has none; `card` must have a RectTransform.
void pop_in(Object& root, Object& card, const PopIn& how = {});
}  // namespace ui

// Pops its object's card in whenever the object is shown.
class PopInOnShow : public Component {
 public:
  Ref<Object> card;

 protected:
  void on_enable() override;
};

}  // namespace velora::platform
