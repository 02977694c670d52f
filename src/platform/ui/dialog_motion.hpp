// How a modal card comes up over the screen: the dim behind it and the card
// fade in together while the card grows from a little smaller to its size,
// so it reads as one layer lifted above the game, never a second screen. On
// the unscaled clock: a paused game still sees its dialogs open.
//
//   Object& root = ...;                 // the dialog's root, holding dim and card
//   ui::pop_in(root, card);             // each time it is shown
#pragma once

#include "platform/engine/object.hpp"

namespace velora::platform::ui {

inline constexpr float kPopInSeconds = 0.22f;

struct PopIn {
  float seconds = kPopInSeconds;
  // A card that must take taps from its first frame starts from a faint
  // picture rather than from nothing (a tap reaches only what is drawn).
  float from_alpha = 0;
};

// `root` gets a CanvasGroup if it has none; `card` must have a RectTransform.
void pop_in(Object& root, Object& card, const PopIn& how = {});

}  // namespace velora::platform::ui
