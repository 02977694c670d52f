// Every registered screen starts headless, runs a few seconds and shows a
// picture that is not blank, with its own objects drawn over its backdrop:
// the screen table is the program's manifest.
#include <gtest/gtest.h>

#include "../support/picture.hpp"
#include "app/screen_table.hpp"
#include "platform/render/renderer.hpp"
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
    const std::string backdrop = ::testing::TempDir() + "/screen_" + name + "_backdrop.png";
    ASSERT_TRUE(h.engine().system<platform::Renderer>().screenshot(backdrop).ok()) << name;
    const double own = testing_support::share_differing(file, backdrop);
    EXPECT_GT(own, 0.05) << name << " draws little or nothing over its backdrop (" << own << " of the picture)";
  }
}

}  // namespace
}  // namespace velora
