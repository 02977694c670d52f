// How a modal card comes up over the screen and goes again: the dim behind
// it and the card fade in together while the card grows from a little
// smaller to its size, so it reads as one layer lifted above the game, never
// a second screen; closing plays it backwards. On the unscaled clock: a
// paused game still sees its dialogs open and close.
//
//   ui::pop_in(root, card);                   // once, as it is shown
//   root.add<PopInOnShow>().card = &card;     // each time root is shown (set_active)
//   root.set_active(false);                   // hides it, its picture going
//   ui::pop_out(root, ui::Then::Destroy);     // a dialog made for one showing
//
// A dialog closes the moment it is hidden: from then on it is hidden (or
// destroyed) for every reader, so taps, the focus ring, lookups and scripts
// no longer reach it, and a second tap on its button does nothing. Only its
// picture stays the short while it takes to go, drawn by the renderer
// (collect_ui with the LeavingPictures of ui/leaving_pictures.hpp) and never tapped: a tap then reaches
// what is live beneath, as it would with no motion. A screen switch takes a
// leaving picture that is not kept across screens with the rest.
#pragma once

#include "platform/engine/component.hpp"
#include "platform/engine/object.hpp"
#include "platform/engine/ref.hpp"

namespace velora::platform {

namespace ui {
inline constexpr float kPopInSeconds = 0.22f;
inline constexpr float kPopOutSeconds = 0.16f;

struct PopIn {
  float seconds = kPopInSeconds;
  // A dialog takes taps from its first frame, so it starts from a faint
  // picture rather than from nothing (a tap reaches only what is drawn).
  float from_alpha = 0.35f;
};

// `root` gets a CanvasGroup if it has none; `card` must have a RectTransform.
void pop_in(Object& root, Object& card, const PopIn& how = {});

// What a closed dialog is left as: hidden (shown again later) or destroyed.
enum class Then { Hide, Destroy };

// Closes `root` now. A dialog that popped in (pop_in, PopInOnShow) then pops
// out: its picture fades while its card shrinks a little. Hiding it with
// set_active(false), or hiding what it lies on, does the same, so Then::Hide
// is only a name for it; Then::Destroy is for the dialogs made afresh each
// time (alerts, adverts). Shown again before its picture has gone, a dialog
// stands whole at once (or pops in, when it does).
void pop_out(Object& root, Then then = Then::Hide);
}  // namespace ui

// Pops its object's card in whenever the object is shown.
class PopInOnShow : public Component {
 public:
  Ref<Object> card;

 protected:
  void on_enable() override;
};

}  // namespace velora::platform
