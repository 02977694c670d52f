// The command line of the `velora` binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace velora::app {

struct Options {
  std::string data_dir;  // empty: the default data folder
  std::string config;    // empty: <data>/settings.json with --data-dir, else the config folder's
  bool headless = false;
  std::string scene = "Home";
  std::optional<int64_t> frames;  // stop after this many frames
  std::optional<uint64_t> seed;
  std::string now;         // YYYY-MM-DDTHH:MM:SS, local time
  std::string screenshot;  // written after the last frame
  std::string script;
  int window_width = 540, window_height = 960;
  bool window_given = false;  // --window: else the window's place from last time
  bool fullscreen = false;
  bool mute = false;
  bool offline = false;
  bool serve = false;             // run the content server alone
  std::optional<int> port;        // of --serve; default: the settings' port
  std::string leaderboard_store;  // redis://HOST:PORT, a SQLite file, or empty: the data folder's file
  std::string executable;
};

// Parsed options, or the exit code to leave with (0 after --help/--version).
std::variant<Options, int> parse_options(int argc, char** argv);

}  // namespace velora::app
