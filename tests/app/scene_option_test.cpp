// --scene GM<n> starts a game as the hub would: its results count for game
// n (its leaderboard key and stars), not for game 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/child_process.hpp"
#include "app/screen_table.hpp"

namespace velora {
namespace {
namespace fs = std::filesystem;

TEST(SceneOption, AGameScreenIsTheGamePlayed) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("velora-scene-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Zure Vuzuv (GM6): with this seed the first "yes" is right, and the
  // countdown then ends the game on a score of 1.
  std::ofstream(dir / "s.vscript") << "frames 30\ntap UserAnswer0\nwait-until active bScore 20\n"
                                      "expect-text cScore score: 1\nexpect-store Leaderboard6 1\n"
                                      "expect-store BestStarOfTheGame6 0\nstore Leaderboard0\nquit\n";
  testing_support::Child child({"--headless", "--offline", "--seed", "2", "--scene", "GM6", "--data-dir",
                                (dir / "data").string(), "--script", (dir / "s.vscript").string()});
  bool game_zero_untouched = false;
  while (auto line = child.read_line()) game_zero_untouched |= *line == "store Leaderboard0: (absent)";
  EXPECT_EQ(child.wait_exit(), 0) << "the result went to game 6";
  EXPECT_TRUE(game_zero_untouched) << "and not to game 0";
  fs::remove_all(dir);
}

TEST(SceneOption, OnlyGameScreensNameAGame) {
  for (int n = 0; n <= 11; ++n) EXPECT_EQ(app::game_of_screen("GM" + std::to_string(n)), n);
  for (const char* other : {"Home", "Multi", "ENLEdit", "Settings", "GM12", "GM", "GM01", "gm3", "GM-1"}) {
    EXPECT_EQ(app::game_of_screen(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace velora
