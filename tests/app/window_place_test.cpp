// The window's place across restarts, in a real window under Xvfb with a
// window manager (openbox), which gives the window a frame and a title bar
// as a desktop does: ten restarts leave it where it was, a place off the
// screen or too small comes back readable, maximised is remembered, and a
// fullscreen start never saves a made-up place. Also F12 there: shots taken
// within one second are files of their own.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../support/child_process.hpp"
#include "../support/virtual_display.hpp"
#include "platform/settings/settings.hpp"
#include "platform/window/window_place.hpp"

namespace velora {
namespace {
namespace fs = std::filesystem;
using testing_support::Child;
using testing_support::VirtualDisplay;

constexpr int kScreenW = 1280, kScreenH = 1024;

struct Geometry {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where the inside of the window named "Velora" lies, in root pixels, as
// xwininfo says (xdotool and wmctrl add the title bar's height once more).
std::optional<Geometry> window_geometry(const std::string& display) {
  const std::string command = "DISPLAY=" + display + " xwininfo -id $(DISPLAY=" + display +
                              " xdotool search --sync --name '^Velora$' | head -1) 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return std::nullopt;
  Geometry g;
  int seen = 0;
  char line[160];
  while (fgets(line, sizeof line, out)) {
    for (const auto& [format, value] : {std::pair{" Absolute upper-left X: %d", &g.x},
                                        {" Absolute upper-left Y: %d", &g.y},
                                        {" Width: %d", &g.w},
                                        {" Height: %d", &g.h}}) {
      if (std::sscanf(line, format, value) == 1) ++seen;
    }
  }
  pclose(out);
  return seen == 4 ? std::optional<Geometry>(g) : std::nullopt;
}

// The window's geometry once `settled` holds for it, read again and again
// for a few seconds (a window manager places and maximises a new window in
// its own time); the last one read when it never does.
std::optional<Geometry> settled_geometry(const std::string& display,
                                         const std::function<bool(const Geometry&)>& settled) {
  std::optional<Geometry> last;
  for (int i = 0; i < 100; ++i) {
    if (auto g = window_geometry(display)) {
      if (settled(*g)) return g;
      last = g;
    }
    usleep(50 * 1000);
  }
  return last;
}

bool on_screen_and_readable(const Geometry& g) {
  return g.x >= 0 && g.y >= 0 && g.x + g.w <= kScreenW && g.y + g.h <= kScreenH && g.w >= platform::kMinWindowWidth &&
         g.h >= platform::kMinWindowHeight;
}

class Desktop {
 public:
  Desktop() : x_(std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24") {
    managed_ = x_.start_window_manager();
    dir_ = fs::path(::testing::TempDir()) / ("velora-place-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  ~Desktop() { fs::remove_all(dir_); }
  bool managed() const { return managed_; }
  const fs::path& dir() const { return dir_; }
  const std::string& display() const { return x_.display(); }

  void save_place(int x, int y, int w, int h, bool maximized = false) {
    std::ofstream(dir_ / "data" / "settings.json")
        << "{\"window_x\": " << x << ", \"window_y\": " << y << ", \"window_width\": " << w
        << ", \"window_height\": " << h << ", \"window_maximized\": " << (maximized ? "true" : "false") << "}";
  }
  platform::Settings saved() const { return platform::Settings::load(dir_ / "data" / "settings.json").value(); }

  // One run of the game in the window: `while_up` runs once the hub is on
  // screen, then SIGTERM ends the run as a desktop's logout does (saving).
  // Returns the exit status.
  int run(std::vector<std::string> flags = {}, const std::function<void()>& while_up = {}) {
    std::ofstream(dir_ / "run.vscript") << "frames 30\nscene\nwait 600\n";
    std::vector<std::string> args = {
        "--data-dir", (dir_ / "data").string(), "--script", (dir_ / "run.vscript").string(), "--mute", "--offline"};
    args.insert(args.end(), flags.begin(), flags.end());
    Child velora(args, {{"DISPLAY", display()},
                        {"SDL_AUDIODRIVER", "dummy"},
                        {"XDG_PICTURES_DIR", (dir_ / "pictures").string()},
                        {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
    while (auto line = velora.read_line()) {
      if (*line != "scene: Home") continue;
      if (while_up) while_up();
      velora.signal(SIGTERM);
    }
    return velora.wait_exit();
  }

 private:
  VirtualDisplay x_;
  bool managed_ = false;
  fs::path dir_;
};

#define NEED_A_DESKTOP(desktop)                                                                            \
  if (desktop.display().empty()) GTEST_SKIP() << "no Xvfb (scripts/bootstrap --test installs xvfb)";       \
  if (!desktop.managed()) GTEST_SKIP() << "no openbox or wmctrl (scripts/bootstrap --test installs them)"; \
  if (std::system("command -v xdotool >/dev/null && command -v xwininfo >/dev/null") != 0)                 \
  GTEST_SKIP() << "no xdotool or xwininfo"

TEST(WindowPlace, TenRestartsUnderAWindowManagerLeaveTheWindowWhereItWas) {
  Desktop desktop;
  NEED_A_DESKTOP(desktop);
  std::optional<Geometry> first;
  for (int run = 0; run < 10; ++run) {
    std::optional<Geometry> seen;
    ASSERT_EQ(desktop.run({},
                          [&] {
                            std::optional<Geometry> before;
                            seen = settled_geometry(desktop.display(), [&](const Geometry& g) {
                              const bool still = before && before->x == g.x && before->y == g.y;
                              before = g;
                              return still;
                            });
                          }),
              0)
        << "run " << run;
    ASSERT_TRUE(seen) << "xdotool finds the window, run " << run;
    if (!first) first = seen;
    EXPECT_EQ(seen->x, first->x) << "run " << run << ": the inside of the window stays put";
    EXPECT_EQ(seen->y, first->y) << "run " << run << ": not a title bar lower each time";
    EXPECT_EQ(seen->w, 540) << "run " << run;
    EXPECT_EQ(seen->h, 960) << "run " << run;
  }
}

TEST(WindowPlace, ASavedPlaceOpensOnTheScreenReadableAndMaximisedWhenItWas) {
  const struct {
    const char* what;
    int x, y, w, h;
    bool maximized;
  } cases[] = {
      {"off the screen", 5000, 4000, 540, 960, false},
      {"off the top left", -3000, -3000, 540, 960, false},
      {"too small to read", 200, 40, 60, 60, false},
      {"maximised", 200, 40, 540, 960, true},
  };
  Desktop desktop;
  NEED_A_DESKTOP(desktop);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    desktop.save_place(c.x, c.y, c.w, c.h, c.maximized);
    std::optional<Geometry> seen;
    ASSERT_EQ(desktop.run({},
                          [&] {
                            seen = settled_geometry(desktop.display(), [&](const Geometry& g) {
                              return on_screen_and_readable(g) && (!c.maximized || g.w > kScreenW / 2);
                            });
                          }),
              0);
    ASSERT_TRUE(seen) << "xdotool finds the window";
    EXPECT_GE(seen->x, 0) << "wholly on the screen";
    EXPECT_GE(seen->y, 0);
    EXPECT_LE(seen->x + seen->w, kScreenW);
    EXPECT_LE(seen->y + seen->h, kScreenH);
    EXPECT_GE(seen->w, platform::kMinWindowWidth) << "readable";
    EXPECT_GE(seen->h, platform::kMinWindowHeight);
    const platform::Settings after = desktop.saved();
    EXPECT_EQ(after.window_maximized, c.maximized) << "maximised is remembered";
    if (c.maximized) {
      EXPECT_GT(seen->w, kScreenW / 2) << "it opened maximised";
      EXPECT_EQ(after.window_x, c.x) << "its place for when it is restored is kept";
      EXPECT_EQ(after.window_width, c.w);
    }
  }
}

TEST(WindowPlace, MaximisedOnTheDesktopIsRememberedAndAFullscreenStartSavesNoMadeUpPlace) {
  Desktop desktop;
  NEED_A_DESKTOP(desktop);
  desktop.save_place(200, 40, 540, 960);
  ASSERT_EQ(
      desktop.run(
          {},
          [&] {
            window_geometry(desktop.display());
            std::system(
                ("DISPLAY=" + desktop.display() + " wmctrl -r Velora -b add,maximized_vert,maximized_horz").c_str());
            // The game hears of it through the X server; the run ends once it shows.
            for (int i = 0; i < 100; ++i) {
              if (auto g = window_geometry(desktop.display()); g && g->w > kScreenW / 2) break;
              usleep(50 * 1000);
            }
          }),
      0);
  platform::Settings after = desktop.saved();
  EXPECT_TRUE(after.window_maximized) << "maximised by the window manager, and remembered";
  EXPECT_EQ(after.window_width, 540) << "the size to restore to is the one before";

  desktop.save_place(200, 40, 540, 960);
  ASSERT_EQ(desktop.run({"--fullscreen", "--window", "540x960"}), 0);
  after = desktop.saved();
  EXPECT_TRUE(after.fullscreen);
  EXPECT_EQ(after.window_x, 200) << "the place saved before stays; no centring marker is written";
  EXPECT_EQ(after.window_y, 40);
}

std::vector<std::string> shot_files(const Desktop& desktop) {
  std::vector<std::string> shots;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(desktop.dir() / "pictures" / "Velora", ec)) {
    shots.push_back(entry.path().filename().string());
  }
  return shots;
}

TEST(WindowPlace, ThreeScreenshotsInOneSecondAreThreeFiles) {
  Desktop desktop;
  NEED_A_DESKTOP(desktop);
  ASSERT_EQ(
      desktop.run(
          {},
          [&] {
            const std::string keys = "DISPLAY=" + desktop.display() +
                                     " xdotool search --sync --name '^Velora$' windowactivate --sync key F12 F12 F12";
            EXPECT_EQ(std::system(keys.c_str()), 0);
            // The shots are written by a worker; the run ends once three are there, or later.
            for (int i = 0; i < 100 && shot_files(desktop).size() < 3; ++i) usleep(50 * 1000);
          }),
      0);
  EXPECT_EQ(shot_files(desktop).size(), 3u) << "each press its own file";
}

}  // namespace
}  // namespace velora
