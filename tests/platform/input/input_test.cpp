/*
 * Feeds touches and keys to Input and checks which object takes them and what comes of it. Events
 * are pushed first and their effects read after a step, so a test can put several into one frame.
 * The earlier tests share a two-screen program whose buttons count their clicks, while the later
 * ones build a small canvas of their own. In the coordinates used, the canvas centre is (540, 960)
 * and y grows upwards.
 */
#include "platform/input/input.hpp"

#include <gtest/gtest.h>

#include "platform/services/alerts.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/slider.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

// Clicks per button of the "Menu" screen, with under for the background. The button callbacks hold
// references to it, so it must be declared before the harness and outlive it.
struct Counts {
  int play = 0, quit = 0, under = 0;
};

// Two screens; "Menu" has a play button over a big tappable background.
HarnessDef two_screens(Counts& c) {
  HarnessDef def;
  def.screens = [&c](ScreenTable& t) {
    t.add("Menu", [&c](Engine& e) {
      Object& root = ui::canvas(e, "Canvas");
      // Created first, so the buttons added after it lie on top; it collects any tap they let
      // through.
      ui::button(
          root, "Background", Place::fill(), "", [&c] { ++c.under; }, ButtonStyle::Plain);
      ui::button(root, "ClickPlay", Place::center({0, 0}, {400, 150}), "Play", [&c, &e] {
        ++c.play;
        e.load_screen("Game");
      });
      Button& quit = ui::button(root, "ClickQuit", Place::at({0, 1}, {40, -40}, {200, 120}), "Quit",
                                [&c] { ++c.quit; });
      // Makes Escape click this button. "Game" has no such control, which the Escape test relies
      // on for its second half.
      quit.object().add<BackControl>();
      // The object exists but is inactive, so a failed tap on it shows that inactive objects are
      // skipped, not that the name is unknown.
      ui::button(root, "Hidden", Place::center({0, 600}, {100, 100}), "", [] {}).object().set_active(false);
    });
    t.add("Game", [](Engine& e) { ui::canvas(e, "GameCanvas"); });
  };
  return def;
}

TEST(Input, TapHitsTheTopmostButtonOnly) {
  Counts c;
  Harness h(two_screens(c));
  h.start("Menu");
  EXPECT_TRUE(h.tap("ClickQuit"));
  EXPECT_EQ(c.quit, 1);
  EXPECT_EQ(c.under, 0) << "the button above took the tap";
  EXPECT_FALSE(h.tap("Hidden")) << "a hidden object cannot be tapped";
  EXPECT_FALSE(h.tap("NoSuchThing"));
}

TEST(Input, TwoQuickTapsSwitchOnce) {
  Counts c;
  Harness h(two_screens(c));
  h.start("Menu");
  Input& in = h.engine().system<Input>();
  const Vec2 centre{540, 960};
  // Both taps arrive before the next frame runs, as from a fast double tap.
  in.push_down(0, centre, 0);
  in.push_up(0, centre, 0.01);
  in.push_down(0, centre, 0.02);
  in.push_up(0, centre, 0.03);
  // A single step handles all four events and also completes the switch to "Game".
  h.step();
  EXPECT_EQ(c.play, 1) << "the second tap landed while the switch was pending";
  EXPECT_EQ(h.engine().screen_name(), "Game");
}

TEST(Input, AlertSwallowsTapsMeantForTheScreen) {
  Counts c;
  Harness h(two_screens(c));
  h.start("Menu");
  // Starts at -1 because 0 is a real answer, the index of the first button.
  int chosen = -1;
  h.engine().system<Alerts>().show("Locked", "Pass the quiz first", {"OK"}, [&](int i) { chosen = i; });
  h.step();
  Input& in = h.engine().system<Input>();
  // This is the centre of ClickPlay, so without the alert the tap would raise play.
  in.push_down(0, {540, 960}, 0);
  in.push_up(0, {540, 960}, 0);
  h.step();
  EXPECT_EQ(c.play, 0);
  EXPECT_EQ(c.under, 0);
  EXPECT_TRUE(h.tap("Alert/OK"));
  EXPECT_EQ(chosen, 0);
  h.step();
  EXPECT_TRUE(h.tap("ClickPlay")) << "gone with the alert, the screen takes taps again";
  EXPECT_EQ(c.play, 1);
}

TEST(Input, PressThatLeavesTheButtonIsNoClick) {
  Counts c;
  Harness h(two_screens(c));
  h.start("Menu");
  Input& in = h.engine().system<Input>();
  // ClickPlay is 400 by 150 around this point and so spans y 885 to 1035. The move to y 1500
  // leaves it and ends over the background.
  in.push_down(0, {540, 960}, 0);
  h.step();
  EXPECT_TRUE(in.is_held());
  EXPECT_TRUE(in.pressed_this_frame());
  in.push_move(0, {540, 1500}, 0.1);
  in.push_up(0, {540, 1500}, 0.2);
  h.step();
  EXPECT_TRUE(in.released_this_frame());
  EXPECT_EQ(c.play, 0) << "released outside the button";
  EXPECT_EQ(c.under, 0) << "and the background did not take the press";
  h.step();
  EXPECT_FALSE(in.is_held());
}

TEST(Input, EscapeRunsTheBackControlOrQuits) {
  Counts c;
  Harness h(two_screens(c));
  h.start("Menu");
  h.engine().system<Input>().push_key(Key::Escape);
  h.step();
  EXPECT_EQ(c.quit, 1);
  EXPECT_FALSE(h.engine().quit_requested());
  h.engine().load_screen("Game");
  // The switch needs a frame to happen; stepping first makes sure that Escape meets "Game" and not
  // the quit button again.
  h.step();
  h.engine().system<Input>().push_key(Key::Escape);
  h.step();
  EXPECT_TRUE(h.engine().quit_requested()) << "no back control: Esc quits";
}

TEST(Input, HitTestFollowsRotationAndMasks) {
  Harness h;
  Object& root = ui::canvas(h.engine(), "Canvas");
  Image& bar = ui::image(root, "Bar", Place::center({0, 0}, {800, 100}), theme::kPrimary);
  // Turned, the bar covers x 490 to 590 and y 560 to 1360. So (540, 1310) hits it, while (890,
  // 960) would hit only the unturned bar.
  bar.object().get<RectTransform>()->rotation.z = 90;  // now tall and thin
  EXPECT_EQ(h.engine().system<Input>().hit_test({540, 960 + 350}), &bar.object());
  EXPECT_EQ(h.engine().system<Input>().hit_test({540 + 350, 960}), nullptr);
  Object& window = ui::node(root, "Window", Place::center({0, -600}, {200, 200}));
  window.add<Mask>();
  // The photo covers x 40 to 1040, but its masked parent only x 440 to 640. The point at x 840 is
  // therefore inside the photo and outside the mask.
  Image& big = ui::image(window, "Photo", Place::center({0, 0}, {1000, 1000}), theme::kAccent);
  EXPECT_EQ(h.engine().system<Input>().hit_test({540, 360}), &big.object());
  EXPECT_EQ(h.engine().system<Input>().hit_test({540 + 300, 360}), nullptr) << "clipped away by the mask";
}

}  // namespace
}  // namespace velora::platform

namespace velora::platform {
namespace {

TEST(Input, SliderFollowsPressAndDrag) {
  Harness h;
  Object& root = ui::canvas(h.engine(), "Canvas");
  Image& track = ui::image(root, "Volume", Place::center({0, 0}, {800, 80}), theme::kNeutral);
  Slider& s = track.object().add<Slider>();
  s.min = 0;
  s.max = 10;
  s.whole_numbers = true;
  float told = -1;
  s.on_change = [&](float v) { told = v; };
  Input& in = h.engine().system<Input>();
  // The track runs from x 140 to 940, so x 340 is 200 / 800 = 0.25 of the way, or 2.5 on the 0 to
  // 10 range.
  in.push_down(0, {140 + 200, 960}, 0);  // a quarter along
  h.step();
  EXPECT_FLOAT_EQ(s.value(), 3) << "2.5 rounds to a whole number";
  // Far beyond the track's right end: a drag that began on the slider keeps steering it after
  // leaving it.
  in.push_move(0, {2000, 960}, 0.1);
  in.push_up(0, {2000, 960}, 0.2);
  h.step();
  EXPECT_FLOAT_EQ(s.value(), 10) << "clamped at max";
  EXPECT_FLOAT_EQ(told, 10);
}

TEST(Input, ScrollViewTakesOverADragThatStartsOnAButton) {
  Harness h;
  Object& root = ui::canvas(h.engine(), "Canvas");
  Image& view = ui::image(root, "List", Place::center({0, 0}, {800, 600}), theme::kCard);
  view.object().add<Mask>();
  ScrollView& scroll = view.object().add<ScrollView>();
  Object& content = ui::node(view.object(), "Content", Place::at({0.5f, 1}, {0, 0}, {800, 2000}));
  scroll.content = content.get<RectTransform>();
  int clicks = 0;
  ui::button(content, "Row0", Place::at({0.5f, 1}, {0, 0}, {800, 200}), "Row", [&] { ++clicks; });
  Input& in = h.engine().system<Input>();
  // The view's top edge is at 960 + 300 = 1260 and the row is 200 tall, so its centre lies 100
  // below that.
  const Vec2 row{540, 960 + 300 - 100};
  in.push_down(0, row, 0);
  h.step();
  in.push_move(0, {row.x, row.y + 250}, 0.1);
  in.push_up(0, {row.x, row.y + 250}, 0.2);
  h.step();
  EXPECT_EQ(clicks, 0) << "a drag is not a click";
  EXPECT_NEAR(scroll.offset(), 250, 1) << "content moved with the finger";
  // The furthest offset is the content height less the view height: 2000 - 600 = 1400.
  scroll.set_offset(5000);
  EXPECT_FLOAT_EQ(scroll.offset(), 1400) << "kept within the content";
  // At offset 1400 the row is scrolled out above the masked view; it must come back before it can
  // be tapped.
  scroll.set_offset(0);
  h.step();
  EXPECT_TRUE(h.tap("Row0"));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace velora::platform
