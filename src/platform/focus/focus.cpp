/*
 * Silences the sound and, where the screen allows it, freezes game time behind a card, then undoes
 * both. The focused_ flag makes lost() and gained() act once per change, while play_paused_
 * records that the card holds the clock. pause_play() saves the time scale that Resume() later
 * restores, and Home() goes through Resume() before it switches screens.
 */
#include "platform/focus/focus.hpp"

#include <spdlog/spdlog.h>

#include "platform/audio/audio_system.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/layout.hpp"

namespace velora::platform {
namespace {
constexpr int kCardSortOrder = 900;  // above every screen, below alerts
}

// Built on first use and found through card_ afterwards. card_ holds the canvas root, so hiding it
// hides the blocker and the panel together.
Object& Focus::card() {
  if (Object* made = card_.get()) return *made;
  Object& root = ui::canvas(engine_, "_PausedCard", kCardSortOrder);
  engine_.keep_across_screens(root);
  ui::blocker(root);
  Object& card = ui::panel(root, "Card", Place::center({0, 0}, {780, 720}));
  // The pause sign: two bars on a disc.
  Image& disc = ui::image(card, "Icon", Place::at({0.5f, 1}, {0, -theme::kPadding}, {170, 170}), theme::kPrimary);
  // Half of the 170 side, which makes the square a disc.
  disc.corner_radius = 85;
  for (float x : {-26.f, 26.f})
    ui::image(disc.object(), "Bar", Place::center({x, 0}, {30, 84}), theme::kLight).corner_radius = 12;
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -250}, {680, 100}), "Paused", type::kTitle);
  ui::button(card, "Resume", Place::at({0.5f, 0}, {0, 200}, {560, 140}), "Resume", [this] { Resume(); })
      .object()
      .add<BackControl>();
  ui::button(
      card, "Home", Place::at({0.5f, 0}, {0, theme::kPadding}, {560, 130}), "Home", [this] { Home(); },
      ButtonStyle::Neutral);
  root.set_active(false);
  card_ = &root;
  return root;
}

// False while already paused, so a second pause cannot save the zero time scale as the one to
// restore.
bool Focus::can_pause() const {
  const int screen = engine_.screen_index();
  return !play_paused_ && screen >= 0 && engine_.screens().on_focus_loss(screen) == OnFocusLoss::PausePlay;
}

bool Focus::pause_play() {
  Object& shown = card();
  if (!can_pause()) return false;
  play_paused_ = true;
  time_scale_before_ = engine_.clock().time_scale();
  engine_.clock().set_time_scale(0);
  engine_.system<AudioSystem>().fade_out_and_pause();
  shown.set_active(true);
  if (Object* face = shown.find_child("Card")) ui::pop_in(shown, *face);
  spdlog::info("{} paused", engine_.screen_name());
  return true;
}

void Focus::lost() {
  if (!focused_) return;
  focused_ = false;
  engine_.system<AudioSystem>().fade_out_and_pause();
  if (pause_play()) spdlog::info("focus lost");
}

void Focus::gained() {
  if (focused_) return;
  focused_ = true;
  // With the card still up the sound stays paused, and Resume() brings it back.
  if (!play_paused_) engine_.system<AudioSystem>().resume();
}

void Focus::Resume() {
  if (!play_paused_) return;
  play_paused_ = false;
  engine_.clock().set_time_scale(time_scale_before_);
  if (Object* shown = card_.get()) shown->set_active(false);
  engine_.system<AudioSystem>().resume();
}

void Focus::Home() {
  // As the screen's own way home: the run is left where it stands, with no
  // second question.
  Resume();
  // Resume() has already hidden the card, which is kept across screens, and restarted the clock.
  engine_.load_screen(0);
}

}  // namespace velora::platform
