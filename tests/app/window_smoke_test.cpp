// The real window under Xvfb: the program boots the hub, a script taps
// through the consent dialog and takes a screenshot, which must show the hub.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "../support/child_process.hpp"
#include "../support/picture.hpp"
#include "../support/virtual_display.hpp"

namespace velora {
namespace {

using testing_support::VirtualDisplay;

// Runs `velora` to its end and gives its exit status; what it printed is
// passed on when that is not 0, so a failure says why.
int finish(testing_support::Child& velora) {
  std::string printed;
  while (auto line = velora.read_line()) printed += *line + "\n";
  const int code = velora.wait_exit();
  if (code != 0) std::cerr << "velora exited " << code << ", having printed:\n" << printed;
  return code;
}

TEST(WindowSmoke, BootsTheHubInARealWindowAndTapsThroughConsent) {
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/bootstrap --test installs xvfb)";
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("velora-smoke-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto script = dir / "consent.vscript";
  const auto shot = dir / "hub.png";
  std::ofstream(script) << "wait-until active ClickAcceptGDPR 20\n"
                           "tap ClickAcceptGDPR\n"
                           "wait 1\n"
                           "expect-store PolicyAccept 1000\n"
                           "expect-scene Home\n"
                           "shot "
                        << shot.string()
                        << "\n"
                           "quit\n";
  testing_support::Child velora({"--data-dir", (dir / "data").string(), "--script", script.string(), "--mute",
                                 "--offline", "--window", "540x960"},
                                {{"DISPLAY", x.display()},
                                 {"SDL_AUDIODRIVER", "dummy"},
                                 // The X and GL driver stack leaks at exit, outside our code.
                                 {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
  const int code = finish(velora);
  EXPECT_EQ(code, 0) << "the script's expectations hold in a real window";
  const auto stats = testing_support::picture_stats(shot.string());
  ASSERT_TRUE(stats.loaded) << "no screenshot at " << shot;
  EXPECT_EQ(stats.width, 540);
  EXPECT_GT(stats.share_not_letterbox, 0.95) << "the hub fills the window";
  EXPECT_GE(stats.distinct_colours, 20u) << "tiles, texts and art, not a flat colour";
  std::filesystem::remove_all(dir);
}

// Runs the real binary in `x`'s display with these flags and script lines.
int run_in_window(const VirtualDisplay& x, const std::filesystem::path& dir, const std::string& script_text,
                  std::vector<std::string> flags) {
  const auto script = dir / "run.vscript";
  std::ofstream(script) << script_text;
  std::vector<std::string> args = {"--data-dir", (dir / "data").string(), "--script", script.string(), "--mute",
                                   "--offline"};
  args.insert(args.end(), flags.begin(), flags.end());
  testing_support::Child velora(
      args,
      {{"DISPLAY", x.display()}, {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
  return finish(velora);
}

TEST(WindowSmoke, LosingFocusPausesAGameBehindACardAndOnlyTheSoundOnTheHub) {
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/bootstrap --test installs xvfb)";
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("velora-focus-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  // A game played against time: the card comes up and a tap goes on.
  EXPECT_EQ(run_in_window(x, dir,
                          "frames 30\n"
                          "window focus-lost\n"
                          "frames 10\n"
                          "expect-active _PausedCard\n"
                          "expect-text _PausedCard/Card/Title Paused\n"
                          "wait 0.5\n"  // game time stands still, yet the wait ends
                          "window focus-gained\n"
                          "frames 10\n"
                          "expect-active _PausedCard\n"
                          "tap _PausedCard/Card/Resume\n"
                          "frames 5\n"
                          "expect-inactive _PausedCard\n"
                          "quit\n",
                          {"--scene", "GM6", "--window", "600x1000"}),
            0)
      << "the pause card holds until the player taps it";

  // The hub only pauses its sound; the window opens where it was left.
  const auto shot = dir / "hub.png";
  EXPECT_EQ(run_in_window(x, dir,
                          "wait-until active ClickAcceptGDPR 20\n"
                          "window focus-lost\n"
                          "frames 10\n"
                          "expect-inactive _PausedCard\n"
                          "window focus-gained\n"
                          "shot " +
                              shot.string() +
                              "\n"
                              "quit\n",
                          {}),
            0)
      << "no card on a menu screen";
  const auto stats = testing_support::picture_stats(shot.string());
  ASSERT_TRUE(stats.loaded) << "no screenshot at " << shot;
  EXPECT_EQ(stats.width, 600) << "the window came back at the size of the last run";
  std::filesystem::remove_all(dir);
}

TEST(WindowSmoke, ThePrivacyLinkOpensInTheDesktopsBrowser) {
  VirtualDisplay x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/bootstrap --test installs xvfb)";
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("velora-link-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "bin");
  // The desktop's opener, as a stub first on PATH that records what it was given.
  const auto stub = dir / "bin" / "xdg-open";
  const auto record = dir / "opened.txt";
  std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << record.string() << "'\n";
  std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
  const std::string address = "https://velora.example/privacy.html";
  std::ofstream(dir / "settings.json") << R"({"privacy_url": ")" << address << R"("})";
  std::ofstream(dir / "link.vscript") << "wait-until active ClickViewPolicy 20\n"
                                         "tap ClickViewPolicy\n"
                                         "wait 1\n"
                                         "quit\n";
  const char* path = std::getenv("PATH");
  testing_support::Child velora(
      {"--data-dir", (dir / "data").string(), "--config", (dir / "settings.json").string(), "--script",
       (dir / "link.vscript").string(), "--mute", "--offline", "--window", "540x960"},
      {{"DISPLAY", x.display()},
       {"SDL_AUDIODRIVER", "dummy"},
       {"PATH", (dir / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")},
       {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
  EXPECT_EQ(finish(velora), 0);
  // The opener runs on its own and may still be writing after the game quits;
  // its line is awaited, within a bound.
  std::string opened;
  for (int i = 0; i < 200 && opened.find('\n') == std::string::npos; ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(record);
    opened.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(opened, address + "\n") << "xdg-open was started with the address as its one argument";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velora
