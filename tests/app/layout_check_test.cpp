// Every screen of the table, as it opens and in the states that opening does
// not show, lays its texts and buttons out without overlaps and keeps each
// text inside its box (support/layout_check.hpp).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/layout_check.hpp"
#include "../support/screen_states.hpp"
#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "hub/leaderboards.hpp"
#include "platform/focus/focus.hpp"
#include "platform/ui/layout.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
using testing_support::layout_faults;

using State = testing_support::ScreenState;
using testing_support::open_state;

void expect_laid_out(platform::Harness& h, const std::string& state) {
  for (const std::string& fault : layout_faults(h, state)) ADD_FAILURE() << fault;
}

// The check itself, on a planted screen: it names the overlapping pair and
// the text too long for its box, and nothing on a clean layout.
TEST(LayoutCheck, FindsAPlantedOverlapAndAnOverflowingText) {
  struct Case {
    const char* what;
    platform::Vec2 second_at;  // where a second button goes, beside the first at (0, 0)
    const char* long_text;     // in a box too small for it at the smallest size
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"apart", {0, 300}, "", {}},
      {"overlapping", {0, 60}, "", {"Plant:Canvas/First overlaps Plant:Canvas/Second"}},
      {"touching", {0, 140}, "", {}},
      {"overflowing",
       {0, 300},
       "A text far too long to fit this small box even at its smallest size",
       {"Plant:Canvas/Note: text \"A text far too long to fit this small box even at its smallest size\" runs out "
        "of its box"}},
  };
  for (const Case& c : cases) {
    platform::HarnessDef def;
    def.screens = [&](platform::ScreenTable& t) {
      t.add("Plant", [&](platform::Engine& e) {
        platform::Object& root = platform::ui::canvas(e, "Canvas");
        platform::ui::button(root, "First", platform::Place::center({0, 0}, {400, 140}), "One", [] {});
        platform::ui::button(root, "Second", platform::Place::center(c.second_at, {400, 140}), "Two", [] {});
        platform::ui::label(root, "Note", platform::Place::center({0, -600}, {120, 40}), c.long_text,
                            platform::type::kCaption);
      });
    };
    platform::Harness h(std::move(def));
    ASSERT_TRUE(h.engine().system<platform::Renderer>().open_offscreen(540, 960).ok());
    h.start("Plant");
    h.step(5);
    const std::vector<std::string> found = layout_faults(h, "Plant");
    ASSERT_EQ(found.size(), c.faults.size()) << c.what << (found.empty() ? "" : ": " + found[0]);
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].substr(0, c.faults[i].size()), c.faults[i]) << c.what;
    }
  }
}

TEST(LayoutCheck, EveryScreenOpensLaidOut) {
  std::vector<std::string> names;
  {
    platform::Harness probe({.screens = app::register_screens});
    for (int i = 0; i < probe.engine().screens().size(); ++i) names.push_back(probe.engine().screens().name_of(i));
  }
  for (const std::string& name : names) {
    auto h = open_state({name, name});
    expect_laid_out(*h, name);
  }
}

TEST(LayoutCheck, DialogsAndPlayAreLaidOut) {
  std::vector<State> states = testing_support::play_states();
  states.insert(states.end(), {
                                  {"GM8", "answers",
                                   [](platform::Harness& h) {
                                     h.tap("PrizeWheel");
                                     h.step_seconds(16);
                                   }},
                              });
  for (const testing_support::ScreenState& d : testing_support::dialog_states())
    states.push_back({d.screen, d.name, d.reach});
  for (const State& s : states) {
    auto h = open_state(s);
    expect_laid_out(*h, s.screen + "_" + s.name);
  }
}

}  // namespace
}  // namespace velora
