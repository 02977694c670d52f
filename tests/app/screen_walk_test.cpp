// Every registered screen starts headless, runs a few seconds and shows a
// picture that is not blank: the screen table is the program's manifest.
#include <gtest/gtest.h>

#include "app/screen_table.hpp"
#include "support/harness.hpp"
#include "platform/render/renderer.hpp"
#include "../support/picture.hpp"

namespace velora {
namespace {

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
  }
}

}  // namespace
}  // namespace velora
