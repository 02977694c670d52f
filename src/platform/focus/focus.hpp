// Focus: what the program does when its window loses the focus or is
// minimised. The sound fades out and pauses on every screen; on a screen
// registered with OnFocusLoss::PausePlay (a game played against time) the
// game clock stops as well, behind the "Paused" card (objects
// "_PausedCard/Card/Resume" and "_PausedCard/Card/Home"), until the player
// resumes (the Resume button, Esc or a controller's B) or goes home. Home
// leaves the run as the screen's own home button does, asking nothing more.
// Without a card, the sound comes back with the focus. pause_play() brings
// the same card up on purpose (Esc, P or a controller's Start, input.hpp).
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
  // Stops the game clock and the sound behind the card, on a screen played
  // against time that is not paused yet; false (and nothing done) elsewhere.
  bool pause_play();
  // pause_play() would pause now.
  bool can_pause() const;
  // The card's buttons: play and sound go on; or the hub, the run lost.
  void Resume();
  void Home();

 private:
  Object& card();

  Engine& engine_;
  bool focused_ = true;
  bool play_paused_ = false;
  float time_scale_before_ = 1;
  Ref<Object> card_;
};

}  // namespace velora::platform
