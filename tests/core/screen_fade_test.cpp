// A screen fades in from the night sky over 0.18 s of unscaled time (a
// paused game fades in too), lets taps through to the screen under it, and
// leaves nothing behind.
#include "core/screen_fade.hpp"

#include <gtest/gtest.h>

#include "platform/engine/object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/layout.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

TEST(ScreenFade, FadesOutItsCoverThenGoesAndNeverHoldsATap) {
  int taps = 0;
  platform::Harness h({.screens = [&taps](platform::ScreenTable& t) {
    t.add("Faded", [&taps](platform::Engine& e) {
      platform::Object& canvas = platform::ui::canvas(e, "Canvas");
      platform::ui::button(canvas, "Press", platform::Place::center({0, 0}, {400, 200}), "Press", [&taps] { ++taps; });
      add_screen_fade(e);
    });
  }});
  h.start("Faded");
  h.engine().clock().set_time_scale(0);  // as a paused game
  h.step();
  const auto* group = h.find("ScreenFade")->get<platform::CanvasGroup>();
  EXPECT_GT(group->alpha, 0.9f) << "the screen starts covered";
  EXPECT_TRUE(h.tap("Press")) << "the button under the cover is shown";
  EXPECT_EQ(taps, 1) << "and takes the tap";
  h.step_seconds(0.08);
  const float halfway = h.find("ScreenFade")->get<platform::CanvasGroup>()->alpha;
  EXPECT_GT(halfway, 0.2f) << "still fading at 0.1 s";
  EXPECT_LT(halfway, 0.8f) << "on unscaled time";
  h.step_seconds(0.12);
  EXPECT_EQ(h.find("ScreenFade"), nullptr) << "the cover is gone once faded out";
}

}  // namespace
}  // namespace velora
