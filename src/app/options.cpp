/*
 * Turns argv into an Options value, or into the exit code with which the program should end at
 * once. CLI11 binds each option to a field of a local Options, so a field whose option is absent
 * keeps the default from its declaration. The checks attached to the options run inside cli.parse,
 * and a rejected value surfaces there as a ParseError. Only after a successful parse is the
 * settings page rewritten, which ends the run, or the window text split into width and height.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <limits>
#include <utility>

#include "app/screen_table.hpp"
#include "platform/engine/screens.hpp"
#include "platform/script/script.hpp"
#include "platform/settings/settings_doc.hpp"
#include "platform/time/wall_clock.hpp"

namespace velora::app {
namespace {
// Splits at the first 'x' and reads both sides: "720x1280" gives w = 720, h = 1280. The width is
// stored before the height is looked at, so on false w may already have changed and neither number
// is to be used.
bool parse_size(const std::string& text, int& w, int& h) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto read = [](const char* first, const char* last, int& out) {
    auto [end, ec] = std::from_chars(first, last, out);
    // The number must fill its whole side: from_chars stops at the first character it can't use,
    // so "720x1280x2" fails with end short of last. An empty side fails through ec, and 90 and
    // 8192 themselves are accepted.
    return ec == std::errc{} && end == last && out >= 90 && out <= 8192;
  };
  return read(text.data(), text.data() + x, w) && read(text.data() + x + 1, text.data() + text.size(), h);
}

// A check that the value is a decimal whole number within [low, high]; it
// tells a word ("abc") from a number out of range ("70000", "-1" for a seed).
template <class T>
CLI::Validator whole_number(T low, T high) {
  return CLI::Validator(
      [low, high](const std::string& text) -> std::string {
        // A leading minus counts as part of a number here, even for an unsigned T, so that "-1"
        // gets the range message below and not "is not a number".
        const bool minus = !text.empty() && text.front() == '-';
        // At least one digit must follow the optional minus: an empty text and a lone "-" both
        // fail. The cast to unsigned char matters because isdigit is undefined for negative char
        // values.
        const bool digits = text.size() > (minus ? 1u : 0u) &&
                            std::all_of(text.begin() + (minus ? 1 : 0), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
        if (!digits) return fmt::format("'{}' is not a number", text);
        T value{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Three ways to be out of range: "-1" for an unsigned T, where from_chars takes no minus;
        // a number too long for T, which sets ec; and one that fits T but not the bounds, such as
        // 70000 against 0 to 65535.
        if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
          return fmt::format("{} is out of range: expected a whole number from {} to {}", text, low, high);
        }
        // An empty string tells CLI11 that the value is accepted; a non-empty one is the error
        // message. The other checks in this file follow the same convention.
        return {};
      },
      fmt::format("INT in [{} - {}]", low, high));
}
}  // namespace

// Three outcomes: the Options to run with; 0 after --help, --version or a rewritten settings page;
// or a failure code, 2 for a bad command line and 1 for a page that couldn't be written.
std::variant<Options, int> parse_options(int argc, char** argv) {
  // The cli object keeps references to these fields and writes through them during parse, so this
  // must stay alive and in place until then.
  Options o;
  // The running binary itself, not argv[0], which is a bare name when started from PATH.
  std::error_code ec;
  // The overload with an error code doesn't throw, so where /proc can't be read the path falls
  // back to argv[0], and to "velora" when argv is empty.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  o.executable = !ec ? self.string() : argc > 0 ? argv[0] : "velora";
  CLI::App cli{"Velora: the fan game of the group Velora"};
  cli.set_version_flag("--version", std::string("velora ") + VELORA_VERSION);
  cli.add_option("--data-dir", o.data_dir, "Folder of the saved state and downloads")
      ->check([](const std::string& text) {
        // An empty folder name would quietly mean the player's own folder.
        return text.empty() ? "must name a folder (leave the option out for the default one)" : std::string();
      });
  cli.add_option("--config", o.config, "Settings file (JSON) to use");
  cli.add_flag("--headless", o.headless, "Run without a window, at a fixed frame step");
  cli.add_option("--scene", o.scene, "Screen to start on (Home, GM0…GM11, Multi, ENLEdit, Settings)")
      ->check([](const std::string& text) {
        // Fills a table of its own with the plain screens, so the names accepted are exactly those
        // register_screens adds; a new screen needs no change here, except in the help text above.
        platform::ScreenTable screens;
        register_screens(screens);
        return screens.index_of(text) ? std::string() : fmt::format("no screen named '{}'", text);
      });
  cli.add_option("--frames", o.frames, "Stop after this many frames (at most 24 hours of them)")
      ->check(whole_number<int64_t>(1, platform::kMostFramesToRun));
  cli.add_option("--seed", o.seed, "Seed of the random generator")
      ->check(whole_number<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
  cli.add_option("--now", o.now, "Start the wall clock at YYYY-MM-DDTHH:MM:SS (local time)")
      ->check([](const std::string& text) {
        return platform::WallClock::parse_local(text) ? std::string() : "expected YYYY-MM-DDTHH:MM:SS";
      });
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the screen after the last frame");
  cli.add_option("--script", o.script, "Drive the program from a script file")->check(CLI::ExistingFile);
  // Window size arrives as text because one option fills two fields. The check below parses into
  // throwaway numbers just to reject bad text; the fields are set after the parse.
  std::string window;
  cli.add_option("--window", window, "Window size in pixels, WxH (default 540x960)")
      ->check([](const std::string& text) {
        int w = 0, h = 0;
        return parse_size(text, w, h) ? std::string() : "expected WxH, e.g. 720x1280";
      });
  cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
  cli.add_flag("--mute", o.mute, "No sound");
  cli.add_flag("--offline", o.offline,
               "No content server; every network request fails at once (cached files still load)");
  // The returned option is kept so that --port can require it: --port without --serve is a parse
  // error and leaves with 2.
  auto* serve = cli.add_flag("--serve", o.serve, "Run the content server alone until SIGINT/SIGTERM");
  cli.add_option("--port", o.port, "Port of --serve, 0 to 65535 (default: the settings' server_port)")
      ->check(whole_number(0, 65535))
      ->needs(serve);
  cli.add_option("--leaderboard-store", o.leaderboard_store,
                 "Where the served leaderboards live: redis://HOST:PORT, or a SQLite file "
                 "(default: shared-leaderboards.sqlite3 in the data folder)");
  // For the developers: docs/settings.md's table, rewritten from the program's (not in --help).
  std::string settings_doc;
  cli.add_option("--settings-doc", settings_doc, "Rewrite the settings table of this page")->group("");
  // Values named as a reader says them; CLI11 would print its own types
  // and checks ("TEXT:FILE", "INT:INT in [1 - 10368000]").
  constexpr std::pair<const char*, const char*> kValueNames[] = {{"--data-dir", "DIR"},
                                                                 {"--config", "FILE"},
                                                                 {"--scene", "NAME"},
                                                                 {"--frames", "N"},
                                                                 {"--seed", "N"},
                                                                 {"--now", "YYYY-MM-DDTHH:MM:SS"},
                                                                 {"--screenshot", "FILE"},
                                                                 {"--script", "FILE"},
                                                                 {"--window", "WxH"},
                                                                 {"--port", "PORT"},
                                                                 {"--leaderboard-store", "STORE"}};
  // get_option throws for a name that isn't registered, and this loop stands outside the try
  // below. It must therefore follow the add_option calls, and a renamed option must be renamed in
  // the table too.
  for (const auto& [option, value] : kValueNames) cli.get_option(option)->option_text(value);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as exceptions with exit code 0; cli.exit prints their
    // text and returns that code.
    if (e.get_exit_code() == 0) return cli.exit(e);  // --help, --version
    // Like a malformed script line: exit 2 and one line saying what is wrong.
    std::cerr << "velora: " << e.what() << " (velora --help lists the options)\n";
    return 2;
  }
  // Reached only when the whole command line was valid; the other options given with it then have
  // no effect.
  if (!settings_doc.empty()) {
    const platform::Status written = platform::write_settings_doc(settings_doc);
    if (!written) std::cerr << "velora: " << written.error() << "\n";
    return written ? 0 : 1;
  }
  // The text has already passed the same parse_size in the option's check, so this sets both
  // fields and window_given becomes true. Without --window the size stays 540 by 960 and
  // window_given stays false.
  if (!window.empty()) o.window_given = parse_size(window, o.window_width, o.window_height);
  return o;
}

}  // namespace velora::app
