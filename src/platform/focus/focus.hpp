// Focus: what the program does when its window loses the focus or is
// minimised. The sound fades out and pauses on every screen; on a screen
// registered with OnFocusLoss::PausePlay (a game played against time) the
// game clock stops as well, behind the card "Paused — tap to continue",
// until the player taps it (or presses Esc or a controller's B, or presses
// it through the focus ring). Without a card, the sound comes back with the
// focus.
//
// The window tells it; headless runs have no window and never pause.
#pragma once

#include "platform/engine/engine.hpp"

namespace velora::platform {

class Focus : public EngineSystem {
 public:
  explicit Focus(Engine& engine) : engine_(engine) {}

  void lost();
  void gained();
  bool has_focus() const { return focused_; }
  // The "Paused" card is up and the game clock stopped.
  bool play_paused() const { return play_paused_; }
  // The card's tap: play and sound go on.
  void ClickContinue();

 private:
  Object& card();

  Engine& engine_;
  bool focused_ = true;
  bool play_paused_ = false;
  float time_scale_before_ = 1;
  Ref<Object> card_;
};

}  // namespace velora::platform
