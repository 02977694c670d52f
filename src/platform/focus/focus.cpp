/*
 * Pauses the sound, and on some screens the play, when the window loses focus. Two flags carry the
 * state: focused_ follows the window, while play_paused_ lasts until ClickContinue, so regaining
 * focus does not by itself restart a paused game. The card is built hidden at the first loss and
 * then reused.
 */
#include "platform/focus/focus.hpp"

#include <spdlog/spdlog.h>

#include "platform/audio/audio_system.hpp"
#include "platform/ui/layout.hpp"

namespace velora::platform {
namespace {
constexpr int kCardSortOrder = 900;  // above every screen, below alerts
}

Object& Focus::card() {
  if (Object* made = card_.get()) return *made;
  Object& root = ui::canvas(engine_, "_PausedCard", kCardSortOrder);
  engine_.keep_across_screens(root);
  // The whole screen is the button: a tap anywhere goes on.
  Image& dim = ui::image(root, "ClickContinue", Place::fill(), theme::kDim);
  dim.object().add<Button>([this] { ClickContinue(); });
  dim.object().add<BackControl>();
  // The card and its words let taps through to the button below them.
  ui::panel(root, "Card", Place::center({0, 0}, {860, 300})).get<Image>()->raycast_target = false;
  Text& message = ui::label(root, "Message", Place::center({0, 0}, {780, 200}), "Paused \u2014 tap to continue", 50);
  message.bold = true;
  message.raycast_target = false;
  root.set_active(false);
  card_ = &root;
  return root;
}

void Focus::lost() {
  if (!focused_) return;
  focused_ = false;
  engine_.system<AudioSystem>().fade_out_and_pause();
  Object& shown = card();
  const int screen = engine_.screen_index();
  // Losing focus again while the card is up must stop here: the clock's scale is 0 by then, and
  // saving it would leave the clock stopped after the tap. A negative index means there is no
  // screen to look up.
  if (play_paused_ || screen < 0 || engine_.screens().on_focus_loss(screen) != OnFocusLoss::PausePlay) return;
  play_paused_ = true;
  time_scale_before_ = engine_.clock().time_scale();
  engine_.clock().set_time_scale(0);
  shown.set_active(true);
  spdlog::info("focus lost: {} paused", engine_.screen_name());
}

void Focus::gained() {
  if (focused_) return;
  focused_ = true;
  // Behind the card the sound stays paused until ClickContinue resumes it.
  if (!play_paused_) engine_.system<AudioSystem>().resume();
}

void Focus::ClickContinue() {
  if (!play_paused_) return;
  play_paused_ = false;
  engine_.clock().set_time_scale(time_scale_before_);
  if (Object* shown = card_.get()) shown->set_active(false);
  engine_.system<AudioSystem>().resume();
}

}  // namespace velora::platform
