/*
 * Builds the results panel that quiz screens share and wires it to EndGame for the content and
 * ResultsCelebration for the motion, sound and confetti. The panel is returned inactive, and its
 * owner shows it when a game ends. A screen that offers another round calls add_replay_button on
 * the finished panel, which enlarges the card to make room.
 */
#include "hub/end_game_layout.hpp"

#include "ads/my_ad.hpp"
#include "core/click_handler.hpp"
#include "core/my_utils.hpp"
#include "core/screen_look.hpp"
#include "core/sound_board.hpp"
#include "hub/confetti.hpp"
#include "hub/count_up.hpp"
#include "hub/end_game.hpp"
#include "hub/results_celebration.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Object;
using platform::Place;

namespace {
// The middle star stands larger and higher, as on a podium.
struct StarSpot {
  platform::Vec2 at;
  float size;
};
constexpr StarSpot kStars[3] = {{{-230, -250}, 160}, {{0, -210}, 200}, {{230, -250}, 160}};
// The mission badge has a row of its own between the best line and the buttons.
constexpr platform::Vec2 kCardSize{940, 1200};
// The button's height of 140 plus a gap of 30 above the row of actions.
constexpr float kReplayRoom = 170;  // the card grows by it to hold a replay button
}  // namespace

EndGame& build_results_panel(Object& canvas) {
  platform::Engine& e = canvas.engine();
  Object& over = ui::node(canvas, "_Over", Place::fill());
  EndGame& results = over.add<EndGame>();
  const StarLook stars = star_look(e);
  // EndGame picks by index, 0 for a star not earned and 1 for an earned one, so the order must
  // stay off, on.
  results.CLForStar = {stars.off, stars.on};
  ui::blocker(over);
  Object& card = ui::panel(over, "Card", Place::center({0, 0}, kCardSize));
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -60}, {840, 100}), "Results", type::kTitle);

  for (int i = 0; i < 3; ++i) {
    // Pushed from left to right, and EndGame lights them in that order: two stars light the left
    // and the middle one.
    results._Stars.push_back(&add_star(card, composed_key("_Stars", i),
                                       Place::at({0.5f, 1}, kStars[i].at, {kStars[i].size, kStars[i].size})));
  }
  platform::Text& score = ui::label(card, "cScore", Place::at({0.5f, 1}, {0, -500}, {840, 120}), "", type::kTitle);
  results.cScore = &score;
  // CountUp looks for the Text on its own object, so it has to be added to the score line itself
  // and not to the card.
  CountUp& count = score.object().add<CountUp>();
  results.bScore = &ui::label(card, "bScore", Place::at({0.5f, 1}, {0, -630}, {840, 80}), "", type::kBody,
                              theme::kInkSoft);

  platform::Image& badge = ui::image(card, "_DLCompletion", Place::at({0.5f, 1}, {0, -720}, {800, 120}), theme::kGood);
  badge.corner_radius = 60;
  badge.raycast_target = false;
  ui::label(badge.object(), "Label", Place::fill(16), "\u2714 Daily mission complete!", type::kBody, theme::kLight);
  badge.object().set_active(false);
  results._DLCompletion = &badge.object();

  Object& actions = ui::node(card, "Actions", Place::bottom_band(140, 70));
  ui::button(actions, "clickLeaderBoard", Place::center({-200, 0}, {360, 140}), "Ranks",
             click_handler(results, &EndGame::clickLeaderBoard), platform::ButtonStyle::Secondary);
  ui::button(actions, "ClickHome", Place::center({200, 0}, {360, 140}), "Home",
             click_handler(results, &EndGame::ClickHome))
      .object()
      .add<platform::BackControl>();
  ResultsCelebration& party = over.add<ResultsCelebration>();
  party.card = card.get<platform::RectTransform>();
  party.score = &count;
  party.badge = badge.object().get<platform::RectTransform>();
  // Copies from _Stars, so it must run after the loop that fills it.
  for (const auto& star : results._Stars) party.stars.push_back(star->object().get<platform::RectTransform>());
  platform::AudioSource& chime = over.add<platform::AudioSource>();
  chime.set_clip(sound_clip(e, Cue::StarLanding));
  party.chime = &chime;
  // Made after the card and beside it, not inside it, so the pieces are drawn over the card and do
  // not follow its motion.
  party.confetti = &ui::node(over, "Confetti", Place::fill()).add<Confetti>();

  add_promotion_banner(over, Place::at({0.5f, 0}, {0, 60}, MyAd::kSize));
  // Comes last, once the panel is complete; the badge was switched off separately, so showing the
  // panel does not reveal it.
  over.set_active(false);
  return results;
}

// Call this once per panel, as each call makes the card 170 taller. The actions end 210 above the
// card's bottom edge, so the button starts at 240 and reaches 380. In the original height of 1200
// its top would lie 820 below the card's top, over the mission badge, which ends at 840; at 1370
// it lies at 990.
platform::Button& add_replay_button(EndGame& results, std::string name, std::function<void()> on_click) {
  // Finds the card by its name, so the name given in build_results_panel must stay "Card".
  Object& card = *results.object().find_child("Card");
  auto* rect = card.get<platform::RectTransform>();
  rect->size_delta.y += kReplayRoom;
  return ui::button(card, std::move(name), Place::at({0.5f, 0}, {0, 240}, {560, 140}), "Play again",
                    std::move(on_click), platform::ButtonStyle::Accent);
}

}  // namespace velora
