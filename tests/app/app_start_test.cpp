// Starting the real binary as a desktop does. One game per data folder: a
// second one on a folder in use says so in one line and exits 1, the lock of
// a killed game is taken over, and the content server alone (--serve) takes
// no lock. Without a display a windowed run stops at once instead of playing
// unseen.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/child_process.hpp"

namespace velora {
namespace {
namespace fs = std::filesystem;
using testing_support::Child;

fs::path fresh_dir(const std::string& name) {
  auto dir = fs::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A headless game on `data` that says "scene: Home" once it runs, then waits
// for its end.
std::vector<std::string> waiting_game(const fs::path& dir, const fs::path& data) {
  std::ofstream(dir / "wait.vscript") << "scene\nwait 86400\n";
  return {"--headless", "--offline", "--data-dir", data.string(), "--script", (dir / "wait.vscript").string()};
}

// Reads until a line that starts with `wanted`.
bool reads_line(Child& child, const std::string& wanted) {
  while (auto line = child.read_line()) {
    if (line->starts_with(wanted)) return true;
  }
  return false;
}

// Everything the child wrote, standard error included, and its exit status.
struct Finished {
  std::vector<std::string> lines;
  int code;
};
Finished run_to_end(const std::vector<std::string>& args) {
  Child child(args, {}, Child::Read::OutputAndErrors);
  Finished f;
  while (auto line = child.read_line()) f.lines.push_back(*line);
  f.code = child.wait_exit();
  return f;
}

TEST(AppStart, ASecondGameOnAFolderInUseSaysSoAndExits1) {
  const fs::path dir = fresh_dir("velora-second");
  const fs::path data = dir / "data";
  Child first(waiting_game(dir, data));
  ASSERT_TRUE(reads_line(first, "scene: Home")) << "the first game runs";

  const Finished second = run_to_end({"--headless", "--offline", "--data-dir", data.string(), "--frames", "10"});
  EXPECT_EQ(second.code, 1) << "refused";
  ASSERT_EQ(second.lines.size(), 1u) << "one line of reason";
  EXPECT_NE(second.lines[0].find("already running on the data folder " + data.string()), std::string::npos)
      << second.lines[0];

  // Another folder, and the content server alone on this one, are not in the way.
  EXPECT_EQ(run_to_end({"--headless", "--offline", "--data-dir", (dir / "other").string(), "--frames", "10"}).code, 0)
      << "a game on another folder runs";
  Child server({"--serve", "--port", "0", "--data-dir", data.string()});
  EXPECT_TRUE(reads_line(server, "serving ")) << "--serve on a folder in use serves";
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait_exit(), 0);

  first.signal(SIGTERM);
  EXPECT_EQ(first.wait_exit(), 0);
  fs::remove_all(dir);
}

TEST(AppStart, TheLockOfAKilledGameIsTakenOver) {
  const fs::path dir = fresh_dir("velora-stale");
  const fs::path data = dir / "data";
  {
    Child killed(waiting_game(dir, data));
    ASSERT_TRUE(reads_line(killed, "scene: Home"));
    killed.signal(SIGKILL);
    EXPECT_EQ(killed.wait_exit(), -1) << "died by the signal, leaving its lock file";
  }
  ASSERT_TRUE(fs::exists(data / "velora.lock")) << "the stale lock file is there";
  const Finished next = run_to_end({"--headless", "--offline", "--data-dir", data.string(), "--frames", "10"});
  EXPECT_EQ(next.code, 0) << "the next game runs: " << (next.lines.empty() ? "" : next.lines[0]);
  fs::remove_all(dir);
}

TEST(AppStart, WithoutADisplayAWindowedRunExits1AndSaysWhatToDo) {
  const fs::path dir = fresh_dir("velora-nodisplay");
  Child child({"--offline", "--data-dir", (dir / "data").string(), "--frames", "10"},
              {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, Child::Read::OutputAndErrors);
  std::vector<std::string> lines;
  while (auto line = child.read_line()) lines.push_back(*line);
  EXPECT_EQ(child.wait_exit(), 1) << "no invisible game left running";
  EXPECT_EQ(lines, std::vector<std::string>{"velora: no display: run with --headless, or set DISPLAY"});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace velora
