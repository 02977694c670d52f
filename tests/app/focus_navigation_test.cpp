// Playing without a mouse: Tab and the arrow keys (through script key
// commands) and a controller's d-pad walk a focus ring over every button of
// a screen in reading order, Enter and A press it, and a dialog keeps the
// ring to itself.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/screen_states.hpp"
#include "app/screen_table.hpp"
#include "core/my_common.hpp"
#include "platform/engine/object_path.hpp"
#include "platform/focus/focus.hpp"
#include "platform/input/input.hpp"
#include "platform/input/navigation.hpp"
#include "platform/input/tap_spot.hpp"
#include "platform/script/script.hpp"
#include "platform/services/alerts.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/ui_walk.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {
using platform::Harness;

// Runs `lines` as a script; gives the focused button's name after each
// command (empty when the ring is hidden).
std::vector<std::string> focus_after_each(Harness& h, const std::vector<std::string>& lines) {
  std::vector<std::string> seen;
  std::ostringstream out;
  for (const std::string& line : lines) {
    auto script = platform::Script::parse(line + "\n", "nav");
    EXPECT_TRUE(script) << line;
    if (!script) return seen;
    for (int frame = 0; frame < 1000; ++frame) {
      if (script->before_frame(h.engine(), out) == platform::Script::Step::Finished) break;
      h.step();
    }
    EXPECT_EQ(script->exit_code(), 0) << line << ": " << script->failure();
    platform::Button* b = h.engine().system<platform::Navigation>().focused();
    seen.push_back(b ? b->object().name() : "");
  }
  return seen;
}

std::vector<std::string> repeat(const std::string& line, size_t n) { return std::vector<std::string>(n, line); }

struct Walk {
  const char* screen;
  std::vector<std::string> order;  // reading order, top to bottom, left to right
};

TEST(FocusNavigation, TabReachesEveryButtonInReadingOrderAndWraps) {
  const Walk walks[] = {
      {"Home",
       {"ClickGoToAScenceSettings", "pickAGroup0", "pickAGroup1", "pickAGroup2", "pickAGroup3", "ClickPlayUnlockGame"}},
      {"GM6", {"ClickQuit", "UserAnswer0", "UserAnswer1"}},
      {"Settings",
       {"ClickBack", "ClickMusicDown", "ClickMusicUp", "ClickEffectsDown", "ClickEffectsUp", "ClickMute",
        "ClickFullscreen", "ClickCalibrate", "ClickResetProgress", "ClickAbout"}},
  };
  for (const Walk& walk : walks) {
    MyCommon::_CreatedGeneral = false;
    Harness h({.screens = app::register_screens});
    h.store().set_int("PolicyAccept", 1000);
    h.start(walk.screen);
    h.step(30);
    std::vector<std::string> expected = walk.order;
    expected.push_back(walk.order.front());  // and round again
    EXPECT_EQ(focus_after_each(h, repeat("key Tab", expected.size())), expected) << walk.screen;
    std::vector<std::string> back(walk.order.rbegin(), walk.order.rend());
    EXPECT_EQ(focus_after_each(h, repeat("key Up", back.size())), back) << walk.screen << ": Up goes back";
  }
}

// The ring's frame lies around `b`: drawn there and nowhere else.
bool ring_around(platform::Engine& e, platform::Button& b) {
  platform::Object* frame = platform::find_by_object_path(e, "_FocusRing/Frame");
  if (!frame || !frame->active_in_hierarchy()) return false;
  const platform::Rect ring = frame->get<platform::RectTransform>()->canvas_rect();
  const platform::Rect button = b.object().get<platform::RectTransform>()->canvas_rect();
  return ring.x <= button.x && ring.y <= button.y && ring.x + ring.w >= button.x + button.w &&
         ring.y + ring.h >= button.y + button.h && ring.w < button.w + 100 && ring.h < button.h + 100;
}

struct Modal {
  const char* screen;
  std::vector<std::string> to_button;  // keys that put the ring on the button that opens it
  std::string opener;
  bool lose_focus;                  // the Paused card, which the window opens, instead of a key
  std::vector<std::string> inside;  // keys once it is open, and where the ring is after each
  std::vector<std::string> focus_inside;
  std::string close;  // the key that closes it
};

TEST(FocusNavigation, AModalTakesTheRingToItsFirstButtonAndGivesItBackWhenItCloses) {
  const Modal modals[] = {
      {"Home", {"key Tab", "key Down"}, "pickAGroup0", false, {"key Return", "key Tab"}, {"OK", "OK"}, "key Space"},
      {"Settings",
       repeat("key Up", 2),
       "ClickResetProgress",
       false,
       {"key Return", "key Left", "key Right", "key Left"},
       // A destructive question starts on its safe way out.
       {"Cancel", "Continue", "Cancel", "Continue"},
       "key Return"},  // Continue: a second alert follows, and the ring goes into it
      {"GM6",
       {"key Tab"},
       "ClickQuit",
       true,
       {"frames 1", "key Tab", "key Tab"},
       {"Resume", "Home", "Resume"},
       "key Return"},
  };
  for (const Modal& m : modals) {
    MyCommon::_CreatedGeneral = false;
    Harness h({.screens = app::register_screens});
    h.store().set_int("PolicyAccept", 1000);
    h.start(m.screen);
    h.step(30);
    ASSERT_EQ(focus_after_each(h, m.to_button).back(), m.opener) << m.screen;
    if (m.lose_focus) h.engine().system<platform::Focus>().lost();
    EXPECT_EQ(focus_after_each(h, m.inside), m.focus_inside) << m.screen << ": the ring goes into the modal";
    auto& nav = h.engine().system<platform::Navigation>();
    ASSERT_TRUE(nav.focused());
    EXPECT_TRUE(ring_around(h.engine(), *nav.focused())) << m.screen << ": drawn on the modal's button only";
    std::vector<std::string> after = focus_after_each(h, {m.close});
    if (std::string(m.screen) == "Settings") {
      EXPECT_EQ(after.back(), "Cancel") << "the second question takes the ring in turn, on its safe choice";
      after = focus_after_each(h, {"key Return"});
    }
    EXPECT_EQ(after.back(), m.opener) << m.screen << ": closed, the ring is back where it was";
    EXPECT_TRUE(ring_around(h.engine(), *nav.focused())) << m.screen;
  }
}

TEST(FocusNavigation, AResetQuestionOpenedByAPointerStartsTheRingOnItsWayOut) {
  MyCommon::_CreatedGeneral = false;
  Harness h({.screens = app::register_screens});
  h.store().set_int("PolicyAccept", 1000);
  h.start("Settings");
  h.step(30);
  ASSERT_TRUE(h.tap("ClickResetProgress")) << "a click, not a key: no ring yet";
  h.step(5);
  EXPECT_EQ(focus_after_each(h, {"key Tab"}).back(), "Cancel") << "the first key shows the ring on the safe choice";
}

TEST(FocusNavigation, EnterPressesADialogKeepsTheRingAndAControllerDoesTheSame) {
  MyCommon::_CreatedGeneral = false;
  Harness h({.screens = app::register_screens});
  h.store().set_int("PolicyAccept", 1000);
  h.start("Home");
  h.step(30);
  EXPECT_EQ(focus_after_each(h, {"key Tab", "key Down", "key Return", "key Tab", "key Tab"}),
            (std::vector<std::string>{"ClickGoToAScenceSettings", "pickAGroup0", "OK", "OK", "OK"}))
      << "Enter on a locked group opens the alert; then only its button is in reach";
  EXPECT_EQ(focus_after_each(h, {"key Space", "key Up"}),
            (std::vector<std::string>{"pickAGroup0", "ClickGoToAScenceSettings"}))
      << "Space closed the alert; the hub is in reach again";

  auto& input = h.engine().system<platform::Input>();
  input.push_pad({0, platform::PadButton::A, 0});  // presses the gear
  h.step(3);
  EXPECT_EQ(h.engine().screen_name(), "Settings") << "A presses the button in the ring";
  h.step(5);
  input.push_pad({1, platform::PadButton::Down, 0});
  h.step();
  input.push_pad({1, platform::PadButton::Down, 0});
  h.step();
  EXPECT_EQ(h.engine().system<platform::Navigation>().focused()->object().name(), "ClickMusicDown")
      << "the d-pad of any controller walks the ring";
  input.push_pad({1, platform::PadButton::B, 0});
  h.step(3);
  EXPECT_EQ(h.engine().screen_name(), "Home") << "B is the back control";
}

TEST(FocusNavigation, TheConsentDialogRingsAcceptFirstAndEnterAcceptsIt) {
  MyCommon::_CreatedGeneral = false;
  Harness h({.screens = app::register_screens});
  h.start("Home");
  h.step(30);
  EXPECT_EQ(focus_after_each(h, {"key Tab"}), std::vector<std::string>{"ClickAcceptGDPR"})
      << "the way in, not the policy link above it";
  focus_after_each(h, {"key Return", "wait 0.5"});
  EXPECT_EQ(h.store().get_int("PolicyAccept", 0), 1000) << "Enter accepted";
}

// Whether `o` lies in the content of a scrolled list (reached by scrolling)
// whose view no dialog covers: a tap at the view's centre lands in the list
// or on nothing, not on what lies over it.
bool in_scrolled_list_in_reach(Harness& h, const platform::Object& o) {
  const platform::Object* list = o.parent();
  while (list && !list->get<platform::ScrollView>()) list = list->parent();
  if (!list) return false;
  const std::optional<platform::Vec2> centre = platform::visible_center(h.engine(), *list);
  if (!centre) return false;
  const platform::Object* hit = h.engine().system<platform::Input>().hit_test(*centre);
  if (!hit) return true;
  while (hit && hit != list) hit = hit->parent();
  return hit == list;
}

// What a player could press now, found the way a finger finds it: every
// live button drawn where a tap at its centre reaches it (none under a
// dialog), every place play taps within reach, and the buttons a scrolled
// list in reach holds beyond its view.
std::set<std::string> pressable(Harness& h) {
  std::set<std::string> out;
  const auto& input = h.engine().system<platform::Input>();
  h.engine().visit([&](platform::Object& o) {
    if (!o.active_in_hierarchy()) return;
    if (const auto* spot = o.get<platform::TapSpot>(); spot && spot->is_live() && spot->in_reach(input)) {
      out.insert(o.path());
      return;
    }
    auto* b = o.get<platform::Button>();
    if (!b || !b->is_live() || !b->can_click()) return;
    const std::optional<platform::Vec2> centre = platform::visible_center(h.engine(), o);
    if ((centre && input.target_at(*centre) == b) || in_scrolled_list_in_reach(h, o)) out.insert(o.path());
  });
  return out;
}

// Down on a controller's d-pad, over and over: the ring comes to every
// button a player could press, scrolling a list, and comes round.
void expect_the_d_pad_reaches_all(Harness& h, const std::string& state) {
  auto& nav = h.engine().system<platform::Navigation>();
  const std::set<std::string> wanted = pressable(h);
  std::set<std::string> reached;
  for (size_t step = 0; step < 2 * wanted.size() + 4; ++step) {
    nav.on_pad(platform::PadButton::Down);
    h.step();
    if (platform::Component* at = nav.focused_stop()) reached.insert(at->object().path());
  }
  for (const std::string& path : wanted) {
    EXPECT_TRUE(reached.count(path)) << state << ": the d-pad never reaches " << path;
  }
}

// Every screen of the table as it opens.
TEST(FocusNavigation, AControllerAloneReachesEveryButtonOfEveryScreen) {
  std::vector<std::string> names;
  {
    Harness probe({.screens = app::register_screens});
    for (int i = 0; i < probe.engine().screens().size(); ++i) names.push_back(probe.engine().screens().name_of(i));
  }
  for (const std::string& name : names) {
    MyCommon::_CreatedGeneral = false;
    Harness h({.screens = app::register_screens});
    h.store().set_int("PolicyAccept", 1000);
    h.store().set_int("AllGameUnlocked", 1);
    h.start(name);
    h.step_seconds(3.0);
    expect_the_d_pad_reaches_all(h, name);
  }
}

// The states opening a screen does not show: play under way, every dialog
// and overlay of the shared state table, and what only a game's end, an
// alert or the entrance quiz bring up.
TEST(FocusNavigation, AControllerAloneReachesEveryButtonOfEveryDialogAndPanel) {
  std::vector<testing_support::ScreenState> states = testing_support::play_states();
  for (auto& s : testing_support::dialog_states()) states.push_back(std::move(s));
  states.push_back({"GM6", "results", [](Harness& h) {
                      // "Yes" to every photo until a name that is not the person's ends the game.
                      for (int turn = 0; turn < 40 && !h.find("_Over")->active_in_hierarchy(); ++turn) {
                        h.tap("UserAnswer1");
                        h.step_seconds(1);
                      }
                      h.step_seconds(1);
                    }});
  states.push_back({"Home", "entrance_quiz", [](Harness& h) {
                      h.tap("ClickAcceptGDPR");
                      h.step_seconds(1);
                      h.tap("ClickPlayUnlockGame");
                      h.step_seconds(2.5);
                    }});
  states.push_back({"Home", "alert", [](Harness& h) {
                      h.tap("ClickAcceptGDPR");
                      h.engine().system<platform::Alerts>().show("Connection Error", "Failed to load the photo",
                                                                 {"Try again", "Cancel"});
                      h.step_seconds(1);
                    }});
  for (const testing_support::ScreenState& s : states) {
    const auto h = testing_support::open_state(s);
    ASSERT_FALSE(pressable(*h).empty()) << s.screen << " " << s.name << ": something to press";
    expect_the_d_pad_reaches_all(*h, s.screen + " " + s.name);
  }
}

}  // namespace
}  // namespace velora
