// Button: runs its on_click when a press is released over it.
//
// Looks: the renderer darkens the button's Image while pressed and greys it
// out when not interactable. A button that is not interactable, or sits under
// a CanvasGroup that is not interactable, takes no clicks.
#pragma once

#include <functional>

#include "platform/engine/engine.hpp"
#include "platform/ui/pointer.hpp"

namespace velora::platform {

class Button : public PointerTarget {
 public:
  explicit Button(std::function<void()> on_click = {}) : on_click(std::move(on_click)) {}
  std::function<void()> on_click;
  bool interactable = true;

  bool pressed() const { return pressed_; }
  // Interactable here and in every CanvasGroup above.
  bool can_click() const;
  void click();

  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&, bool inside) override;

 protected:
  void on_disable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

// Hears every click of a button of its engine, pointer or focus ring alike,
// just before the button's own on_click runs: the game hangs its press sound
// here. A bare engine has no listener.
class ButtonClicks : public EngineSystem {
 public:
  explicit ButtonClicks(Engine&) {}
  std::function<void(const Button&)> on_click;
};

// Marks the control that Esc runs on the current screen (a back or quit
// button). The most recently enabled live one wins; on a screen with none,
// Esc asks the program to quit.
class BackControl : public Component {};

// Marks a game's quit button. In a game played against time keys never
// press it by accident: Esc, P and a controller's Start bring up the
// "Paused" card instead, and so do Enter and Space on it in the focus ring;
// a controller's Back presses it, and so does the card's way home.
class QuitControl : public Component {};

// Marks the button the focus ring starts on when it comes to the button's
// dialog, instead of the first in reading order: the safe way out of a
// choice that destroys something, so a stray Enter destroys nothing.
class FocusFirst : public Component {};

}  // namespace velora::platform
