// Every text a player can see stands out from what is drawn behind it, at a
// contrast ratio of at least 4.5:1 measured from the drawn frame
// (support/text_contrast.hpp): every screen as it opens, and the states of
// play, results and the hub that opening does not show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/screen_states.hpp"
#include "../support/text_contrast.hpp"
#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "hub/end_game.hpp"
#include "hub/leaderboards.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
using testing_support::expect_readable;

using State = testing_support::ScreenState;
using testing_support::open_state;

void show_results(platform::Harness& h, int score) {
  platform::Object* over = h.find("_Over");
  // A failed ASSERT returns from this helper only. The calling test goes on and still measures the
  // screen.
  ASSERT_TRUE(over) << "a results panel";
  over->get<EndGame>()->showTheOver(score);
  over->set_active(true);
  h.step_seconds(1.5);
}

TEST(TextContrast, EveryScreenOpensReadable) {
  std::vector<std::string> names;
  {
    platform::Harness probe({.screens = app::register_screens});
    for (int i = 0; i < probe.engine().screens().size(); ++i) names.push_back(probe.engine().screens().name_of(i));
  }
  size_t measured = 0;
  for (const std::string& name : names) {
    auto h = open_state({name, name});
    measured += expect_readable(*h, name);
  }
  EXPECT_GT(measured, 4 * names.size()) << "the walk measured the screens' texts";
}

TEST(TextContrast, PlayAndResultsAreReadable) {
  std::vector<State> states = testing_support::play_states();
  states.insert(states.end(), {
                                  {"Home", "leaderboard",
                                   [](platform::Harness& h) {
                                     h.tap("ClickAcceptGDPR");
                                     h.engine().store().set_string("LeaderboardName", "Mina");
                                     auto& boards = h.engine().system<Leaderboards>();
                                     boards.show("Leaderboard6");
                                     h.step_seconds(1);
                                     EXPECT_TRUE(boards.is_showing()) << "the board is up, over the hub";
                                   }},
                                  {"GM0", "results", [](platform::Harness& h) { show_results(h, 7); }},
                                  {"GM6", "combo",
                                   [](platform::Harness& h) {
                                     for (int i = 0; i < 3; ++i) {
                                       h.tap("UserAnswer1");
                                       h.step_seconds(0.6);
                                     }
                                   }},
                              });
  for (const State& s : states) {
    auto h = open_state(s);
    EXPECT_GT(expect_readable(*h, s.screen + "_" + s.name), 0u) << s.screen << "_" << s.name << ": texts measured";
  }
}

// The cards and dialogs over the screens, with the new faces: the Paused
// card, About, the reset question, the no-life, download and advert dialogs,
// the boards and a face-up memory card.
TEST(TextContrast, DialogsAndCardsAreReadable) {
  for (const testing_support::ScreenState& s : testing_support::dialog_states()) {
    auto h = testing_support::open_state(s);
    EXPECT_GT(expect_readable(*h, s.screen + "_" + s.name), 0u) << s.screen << "_" << s.name << ": texts measured";
  }
}

}  // namespace
}  // namespace velora
