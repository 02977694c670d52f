// The unlock flag is written without a save; the program's save on a normal
// end keeps it: at the end of a script, and on SIGTERM, SIGINT or SIGHUP.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "../support/child_process.hpp"
#include "hub/entrance_quiz_questions.hpp"
#include "platform/store/store.hpp"

namespace velora {
namespace {

// Accepts consent, answers the entrance quiz right, and prints the flag.
std::string quiz_script() {
  std::string s =
      "wait-until active ClickAcceptGDPR 20\ntap ClickAcceptGDPR\n"
      "wait-until active ClickPlayUnlockGame 20\ntap ClickPlayUnlockGame\n";
  for (const EntranceQuestion& q : kEntranceQuestions) s += "wait 2.5\ntap _ImgAnswer" + std::to_string(q.right) + "\n";
  return s + "wait 3\nstore AllGameUnlocked\n";
}

std::filesystem::path fresh_dir(const std::string& name) {
  auto dir = std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

int stored_unlock(const std::filesystem::path& data) {
  auto store = platform::Store::open(data / "store.sqlite3");
  return store->get_int("AllGameUnlocked", -1);
}

TEST(SaveOnExit, TheUnsavedUnlockFlagSurvivesTheEndOfTheRun) {
  const auto dir = fresh_dir("velora-exit");
  std::ofstream(dir / "s.vscript") << quiz_script() << "quit\n";
  testing_support::Child child(
      {"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "s.vscript").string()});
  bool printed = false;
  while (auto line = child.read_line()) printed |= *line == "store AllGameUnlocked: 1";
  EXPECT_TRUE(printed) << "the quiz unlocked the games";
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_EQ(stored_unlock(dir / "data"), 1);
}

TEST(SaveOnExit, TheUnsavedUnlockFlagSurvivesSigtermSigintAndSighup) {
  // SIGHUP: the terminal that started the game was closed.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    const auto dir = fresh_dir("velora-signal");
    // No end of its own: the script waits until the signal comes.
    std::ofstream(dir / "s.vscript") << quiz_script() << "wait 86400\n";
    testing_support::Child child(
        {"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / "s.vscript").string()});
    bool printed = false;
    while (!printed) {
      auto line = child.read_line();
      if (!line) break;
      printed = *line == "store AllGameUnlocked: 1";
    }
    ASSERT_TRUE(printed) << "signal " << sig;
    child.signal(sig);
    EXPECT_EQ(child.wait_exit(), 0) << "a stop signal is a normal end, signal " << sig;
    EXPECT_EQ(stored_unlock(dir / "data"), 1) << "signal " << sig;
  }
}

}  // namespace
}  // namespace velora
