// Every registered screen starts headless, runs a few seconds and shows a
// picture that is not blank, with its own objects drawn over its backdrop:
// the screen table is the program's manifest.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../support/picture.hpp"
#include "app/screen_table.hpp"
#include "platform/render/renderer.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "support/harness.hpp"

namespace velora {
namespace {

bool holds_backdrop(const platform::Object& o) {
  if (o.name() == "Backdrop") return true;
  for (const platform::Object* c : o.children()) {
    if (holds_backdrop(*c)) return true;
  }
  return false;
}

// Hides every object but the screen's backdrops (objects named "Backdrop")
// and what holds them, so a second picture shows the backdrop alone.
void hide_all_but_backdrops(platform::Object& o) {
  if (o.name() == "Backdrop") return;
  for (platform::Object* c : o.children()) {
    if (holds_backdrop(*c)) hide_all_but_backdrops(*c);
    else c->set_active(false);
  }
}

TEST(ScreenTable, EveryScreenRunsAndShowsAPicture) {
  std::vector<std::string> names;
  {
    platform::Harness probe({.screens = app::register_screens});
    for (int i = 0; i < probe.engine().screens().size(); ++i) names.push_back(probe.engine().screens().name_of(i));
  }
  ASSERT_GE(names.size(), 14u) << "Home, GM0…GM11 and Multi";
  EXPECT_EQ(names[0], "Home");
  for (const std::string& name : names) {
    platform::Harness h({.screens = app::register_screens, .content = VELORA_TEST_BIN_DIR "/content"});
    ASSERT_TRUE(h.engine().system<platform::Renderer>().open_offscreen(270, 480).ok());
    h.start(name);
    h.step_seconds(3.0);
    const std::string file = ::testing::TempDir() + "/screen_" + name + ".png";
    ASSERT_TRUE(h.engine().system<platform::Renderer>().screenshot(file).ok()) << name;
    const auto stats = testing_support::picture_stats(file);
    ASSERT_TRUE(stats.loaded) << name;
    EXPECT_GT(stats.share_not_letterbox, 0.95) << name << " leaves the viewport empty";
    EXPECT_GE(stats.distinct_colours, 3u) << name << " shows a single flat colour";

    const std::vector<platform::Object*> roots = h.engine().roots();  // hiding may add objects
    for (platform::Object* root : roots) {
      if (holds_backdrop(*root)) hide_all_but_backdrops(*root);
      else root->set_active(false);
    }
    h.step_seconds(platform::ui::kPopOutSeconds + 0.05);  // the dialogs that were shown go as pictures
    const std::string backdrop = ::testing::TempDir() + "/screen_" + name + "_backdrop.png";
    ASSERT_TRUE(h.engine().system<platform::Renderer>().screenshot(backdrop).ok()) << name;
    const double own = testing_support::share_differing(file, backdrop);
    EXPECT_GT(own, 0.05) << name << " draws little or nothing over its backdrop (" << own << " of the picture)";
  }
}

std::vector<uint32_t> read_frame(platform::Renderer& r, int w, int h) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  r.draw_frame();
  SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
  return pixels;
}

// The renderer leaves out what later opaque draws paint over, bakes tints
// into kept copies, and once a frame has held for a few frames paints it
// into a picture that later frames begin with; on every screen, upright and
// landscape (where the clear shows beside the game), the frame must come out
// the same to the pixel as when it draws every call as asked, before that
// picture is made and after.
TEST(ScreenTable, EveryScreenLooksTheSameWithoutItsCoveredDraws) {
  std::vector<std::string> names;
  {
    platform::Harness probe({.screens = app::register_screens});
    for (int i = 0; i < probe.engine().screens().size(); ++i) names.push_back(probe.engine().screens().name_of(i));
  }
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{540, 960}, Size{640, 360}}) {
    for (const std::string& name : names) {
      platform::Harness h({.screens = app::register_screens, .content = VELORA_TEST_BIN_DIR "/content"});
      auto& renderer = h.engine().system<platform::Renderer>();
      ASSERT_TRUE(renderer.open_offscreen(size.w, size.h).ok());
      h.start(name);
      h.step_seconds(3.0);
      for (int i = 0; i < 4; ++i) renderer.draw_frame();  // pictures drawn scaled settle on their copies
      const auto culled = read_frame(renderer, size.w, size.h);
      for (int i = 0; i < 4; ++i) renderer.draw_frame();
      const auto steady = read_frame(renderer, size.w, size.h);
      renderer.set_shortcuts(false);
      for (int i = 0; i < 4; ++i) renderer.draw_frame();
      const auto everything = read_frame(renderer, size.w, size.h);
      for (const auto& [way, frame] : {std::pair{"culled", &culled}, std::pair{"from the steady picture", &steady}}) {
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < frame->size(); ++i) {
          if ((*frame)[i] != everything[i] && differ++ == 0) first = i;
        }
        EXPECT_EQ(differ, 0u) << name << " at " << size.w << "x" << size.h << ", " << way
                              << ": pixels differ, the first at " << first % static_cast<size_t>(size.w) << ","
                              << first / static_cast<size_t>(size.w);
      }
    }
  }
}

}  // namespace
}  // namespace velora
