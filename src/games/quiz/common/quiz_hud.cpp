/*
 * Assembles the scoring and countdown side of a timed quiz in two steps. First the counter and the
 * timer are added to the canvas as components; then the band is built and its labels and bar are
 * written into their display fields. The second step needs the references returned by the first.
 * From then on the components hold what they need to update the screen, and the layout code has no
 * further part in it.
 */
#include "games/quiz/common/quiz_hud.hpp"

#include "core/my_utils.hpp"
#include "core/sound_board.hpp"
#include "mechanics/score_combo.hpp"
#include "mechanics/timer_control.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Object;
using platform::Place;

namespace {
constexpr float kTop = 215;  // below the title strip
constexpr float kBarWidth = 420;
constexpr float kBarHeight = 40;
}  // namespace

TimedQuizParts add_counter_and_countdown(platform::Engine& engine, Object& canvas) {
  // The audio source goes on the same canvas as the counter, ahead of it.
  canvas.add<platform::AudioSource>();
  ScoreCombo& combo = canvas.add<ScoreCombo>();
  combo.andHaveSound = true;
  // The order matters: the right-answer clip first, the wrong-answer clip second.
  combo.sounds = {sound_clip(engine, Cue::Right), sound_clip(engine, Cue::Wrong)};
  TimerControl& timer = canvas.add<TimerControl>();
  timer.theControl = &canvas;
  return {combo, timer};
}

Object& add_timed_hud(Object& canvas, ScoreCombo& combo, TimerControl& timer, int limit_seconds) {
  Object& hud = ui::node(canvas, "Hud", Place::top_band(150, kTop));

  // The radius of 50 is half the height, which gives round ends; the badge below does the same
  // with 55 of 110.
  platform::Image& pill = ui::image(hud, "ScorePill", Place::at({0, 1}, {40, 0}, {380, 100}), theme::kCard);
  pill.corner_radius = 50;
  pill.drop_shadow = true;
  pill.raycast_target = false;
  platform::Text& score = ui::label(pill.object(), "txtScore", Place::fill(10), "", type::kBody, theme::kPrimary);
  combo.txtScore = &score;
  // Placed from the band's bottom edge: 60 high and starting 10 below it, the streak ends 50 above
  // it, exactly where the 100-unit pill ends in the 150-unit band.
  platform::Text& streak = ui::label(hud, "txtCombo", Place::at({0, 0}, {40, -10}, {380, 60}), "", type::kCaption,
                                     theme::kAccent);
  combo.txtCombo = &streak;

  // The track's right end lies 170 units from the band's edge. The badge covers 40 to 150, so 20
  // units stay free between them.
  platform::Image& track = ui::image(hud, "TimerTrack", Place::at({1, 1}, {-170, -30}, {kBarWidth, kBarHeight}),
                                     theme::kCardShade);
  track.corner_radius = kBarHeight / 2;
  track.raycast_target = false;
  // Starts as wide as the track, a full bar, and is anchored at the track's left end. The timer
  // receives its rectangle as `theScale`.
  platform::Image& fill = ui::image(track.object(), "theScale", Place::at({0, 0.5f}, {0, 0}, {kBarWidth, kBarHeight}),
                                    theme::kAccent);
  fill.corner_radius = kBarHeight / 2;
  fill.raycast_target = false;
  timer.theScale = fill.object().get<platform::RectTransform>();

  platform::Image& clock = ui::image(hud, "TimerBadge", Place::at({1, 1}, {-40, 0}, {110, 110}), theme::kPrimary);
  clock.corner_radius = 55;
  clock.drop_shadow = true;
  clock.raycast_target = false;
  platform::Text& seconds = ui::label(clock.object(), "txtCount", Place::fill(), composed_key("", limit_seconds),
                                      type::kBody, theme::kLight);
  timer.txtCount = &seconds;
  return hud;
}

}  // namespace velora
