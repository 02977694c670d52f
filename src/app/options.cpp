#include "app/options.hpp"

#include <CLI/CLI.hpp>

#include "platform/time/wall_clock.hpp"

namespace velora::app {

std::variant<Options, int> parse_options(int argc, char** argv) {
  Options o;
  o.executable = argc > 0 ? argv[0] : "velora";
  CLI::App cli{"Velora: the fan game of the group Velora"};
  cli.set_version_flag("--version", std::string("velora ") + VELORA_VERSION);
  cli.add_option("--data-dir", o.data_dir, "Folder of the saved state and downloads");
  cli.add_option("--config", o.config, "Settings file (JSON) to use");
  cli.add_flag("--headless", o.headless, "Run without a window, at a fixed frame step");
  cli.add_option("--scene", o.scene, "Screen to start on (Home, GM0…GM11, Multi)");
  cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  cli.add_option("--seed", o.seed, "Seed of the random generator");
  cli.add_option("--now", o.now, "Start the wall clock at YYYY-MM-DDTHH:MM:SS (local time)")
      ->check([](const std::string& text) {
        return platform::WallClock::parse_local(text) ? std::string() : "expected YYYY-MM-DDTHH:MM:SS";
      });
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  return o;
}

}  // namespace velora::app
